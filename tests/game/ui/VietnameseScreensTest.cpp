// Walks every screen and pop-up in Vietnamese and reads each text that is drawn: all of it must
// come from the Vietnamese table (numbers, signs and the "x" of a quantity aside).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "game/data/DataController.h"
#include "game/data/LevelRecordsJson.h"
#include "game/play/MainGameScene.h"
#include "game/play/MessageManager.h"
#include "game/services/NoticePopUp.h"
#include "game/services/NotificationController.h"
#include "game/ui/GamePlayUIController.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/Panels.h"
#include "game/ui/RewardController.h"
#include "game/ui/SceneController.h"
#include "game/ui/Scenes.h"
#include "game/ui/SettingCanvas.h"
#include "game/ui/UiFactory.h"
#include "game/ui/WinState.h"
#include "platform/adviews/BannerAdView.h"
#include "platform/adviews/NativeAdPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawList.h"
#include "platform/render/Text.h"
#include "platform/system/Json.h"
#include "platform/system/Localization.h"
#include "platform/system/Resources.h"

using game::Message;
using game::TeeMessageType;

namespace uitest {
namespace {

// Loads the phrases of the Vietnamese table, drives the real menu and level scenes headless, and
// scans the draw list of each screen for text with letters left over once those phrases are cut
// out. SetUp fills the table, and Start must run before a scene is loaded, since it creates the
// loader and registers the scene builders. Walk adds its findings to one shared list, which a test
// compares with an empty list at its end, so a single run can report several leftovers. The second
// test begins in English, switches inside the open settings pop-up and makes the same scan.
class VietnameseScreensTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    plat::Localization::SetLanguage("Vietnamese");
    std::ifstream in(plat::Resources::Root() / "i18n" / "Vietnamese.json");
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the values go into the table. A raw key that reaches the screen is therefore reported,
    // unless its letters happen to be made up of phrases.
    for (const auto& [key, value] : plat::json::Parse(raw).get<std::map<std::string, std::string>>()) {
      // A phrase with a number put in ("x5: {0} xu") counts by its parts around the number.
      size_t from = 0;
      // For "x5: {0} xu" this pushes "x5: " and moves `from` past the three characters of "{0}";
      // the push after the loop adds " xu". A value that begins or ends with "{0}" yields an empty
      // part, which Foreign has to skip.
      for (size_t at; (at = value.find("{0}", from)) != std::string::npos; from = at + 3) table.push_back(value.substr(from, at - from));
      table.push_back(value.substr(from));
    }
    // Longest first, so that a phrase goes before the words it holds.
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  }

  // The game's long-lived parts, the overlay for rewards and notices, and the real scenes.
  void Start(int maxLevel) {
    // Comes first because it creates `data` and `loader`, which the tests use right after Start.
    CreateCore(maxLevel, 1200);
    plat::GameObject* overlay = game::UiFactory::Canvas("OverlayCanvas");
    overlay->GetComponent<plat::Canvas>()->sortingOrder = 100;
    overlay->AddComponent<game::RewardController>()->safeArea = game::UiFactory::SafeAreaOf(overlay);
    auto* notices = overlay->AddComponent<game::NotificationController>();
    notices->safeArea = game::UiFactory::SafeAreaOf(overlay);
    notices->noticeTemplate = game::NoticePopUp::Template();
    notices->shopTemplate = game::Panels::ShopPopUp();
    plat::SceneManager::Register("MainMenu", [](plat::Scene&) { game::Scenes::BuildMainMenu(); });
    plat::SceneManager::Register("MainGame", [](plat::Scene& s) {
      game::MainGameScene::Build(s);
      game::Scenes::BuildGamePlayScreen();
    });
    plat::SceneManager::Register("Loading", [](plat::Scene&) { game::Scenes::BuildLoading(); });
  }

  // What a drawn text holds beyond the table's phrases, numbers and signs ("" when nothing).
  std::string Foreign(std::string text) const {
    // Cuts out a phrase until it no longer occurs, relying on the longest-first order made in
    // SetUp. The check for an empty phrase is vital: an empty string is found at position 0 and
    // erasing nothing would loop forever.
    for (const std::string& phrase : table)
      for (size_t at; !phrase.empty() && (at = text.find(phrase)) != std::string::npos;) text.erase(at, phrase.size());
    std::string rest;
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      // An "x" is let through only directly before a digit: "x5" leaves nothing, while the "x" of
      // "max" stays and is reported.
      const bool quantity = c == 'x' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
      // Works byte by byte. The bytes of an accented UTF-8 letter are neither digit, space nor
      // punctuation in the default C locale, so an accented word outside the table is reported as
      // well.
      if (!std::isdigit(c) && !std::isspace(c) && !std::ispunct(c) && !quantity) rest += text[i];
    }
    return rest;
  }

  // Every text drawn now that the player reads in the game's own words (ad creatives are the
  // advertiser's) and that is not from the table; each as "screen: text".
  void Walk(const std::string& screen) {
    // A few frames pass first, so that a change made just before the call has reached the
    // components when the draw list is built.
    Run(0.05);
    plat::DrawList list;
    list.Build();
    int seen = 0;
    for (const plat::DrawItem& item : list.items()) {
      auto* text = dynamic_cast<plat::Text*>(item.component);
      if (text == nullptr || text->text.empty() || text->EffectiveAlpha() <= 0) continue;
      if (text->gameObject()->GetComponentInParent<plat::NativeAdPanel>() != nullptr ||
          text->gameObject()->GetComponentInParent<plat::BannerAdView>() != nullptr)
        continue;
      ++seen;
      if (!Foreign(text->text).empty()) untranslated.push_back(screen + ": " + text->text);
    }
    // Without this check a screen that failed to open would pass, having no text to object to. Ad
    // texts are not counted in `seen`.
    EXPECT_GT(seen, 0) << screen << " shows no text at all";
  }

  // Null is accepted, so a caller can hand over the result of a search unchecked. The frames let
  // the removal take effect; otherwise the next Walk could still read the closed panel.
  void Close(plat::GameObject* panel) {
    if (panel != nullptr) plat::Destroy(panel);
    Run(0.05);
  }
  void Send(TeeMessageType t) { game::MessageManager::Instance->SendMessage(Message(t)); }
  // Gives the first level of the type numbered above 3, or 0 when there is none, so the caller has
  // to check for 0.
  int LevelOfType(int type) const {
    for (const auto& level : data->levelConfig->listLevelData)
      if (level.typeLevel == type && level.level > 3) return level.level;
    return 0;
  }

  std::vector<std::string> table;
  std::vector<std::string> untranslated;
};

TEST_F(VietnameseScreensTest, EveryDrawnTextIsFromTheVietnameseTable) {
  Start(12);
  ads.ready = {"x5_reward_win", "skip_lv", "coin_free", "skin_ads", "skin_gift"};
  loader->LoadScene("MainMenu", true, true);
  Run(2.5);
  auto* menu = plat::GameObject::FindObjectOfType<game::MainMenuController>();
  ASSERT_NE(menu, nullptr);
  Walk("menu");
  struct Panel {
    const char* screen;
    void (game::MainMenuController::*open)();
  };
  for (const Panel p : {Panel{"settings", &game::MainMenuController::OnClickSettingBtn},
                        Panel{"coin shop", &game::MainMenuController::OnClickShopBtn},
                        Panel{"skin shop", &game::MainMenuController::OnClickSkinBtn}}) {
    (menu->*p.open)();
    Run(0.5);
    Walk(p.screen);
    // The opened pop-up is taken to be the last child of popUpInit. Closing it in each round keeps
    // that true for the next panel and keeps its texts out of the next scan.
    Close(menu->popUpInit->GetChild(menu->popUpInit->childCount() - 1)->gameObject());
  }
  // Put up by hand from the menu's own template, so the scan does not depend on when the menu
  // would show it.
  plat::GameObject* lesson = plat::Instantiate(menu->tutorialSkin, menu->tutorialInit);
  Walk("skin lesson");
  Close(lesson);

  game::Reward coins;
  coins.id = "coin";
  coins.quantity = 500;
  game::MessageManager::Instance->SendMessage(Message(TeeMessageType::OnReceiverReward, {coins}));
  Run(0.5);
  Walk("reward panel");
  Close(plat::GameObject::Find("RewardPopUp"));
  game::MessageManager::Instance->SendMessage(
      Message(TeeMessageType::OnNotification, {plat::Localization::Get("notifi_no_ads_reward")}));
  Run(0.5);
  Walk("notice");
  Close(plat::GameObject::Find("NoticePopUp"));

  struct Round {
    const char* screen;
    int level;
    TeeMessageType result;
  };
  const int gift = LevelOfType(game::WinState::kSkinGiftLevelType);
  ASSERT_GT(gift, 0);
  for (const Round r : {Round{"win panel", 5, TeeMessageType::OnGameWin}, Round{"lose panel", 6, TeeMessageType::OnGameLose},
                        Round{"skin-gift win panel", gift, TeeMessageType::OnGameWin}}) {
    // Set before the load, so that the scene is built with this level already chosen.
    data->currentLevel = r.level;
    loader->LoadScene("MainGame", true, true);
    Run(2.0);
    auto* screen = plat::GameObject::FindObjectOfType<game::GamePlayUIController>();
    ASSERT_NE(screen, nullptr) << r.screen;
    if (r.result == TeeMessageType::OnGameWin) {  // the level's own screens, once
      Walk(std::string("level HUD before the ") + r.screen);
      screen->setting->SetActive(true);
      Walk("level settings");
      screen->setting->SetActive(false);
      screen->OnClickSkinBtn();
      Run(0.5);
      Walk("skin shop over a level");
      // Closed before the result is sent, so that a text of the shop is not blamed on the result
      // panel.
      Close(plat::GameObject::Find("SkinPopUp"));
    }
    Send(r.result);
    Run(3.0);  // the entry sequence, the count and the gift roulette
    Walk(r.screen);
  }
  // Comparing whole lists, rather than asking whether this one is empty, makes a failure print
  // each offending screen and text.
  EXPECT_EQ(untranslated, std::vector<std::string>{});
}

TEST_F(VietnameseScreensTest, ChoosingALanguageInTheSettingsSwitchesTheTextsOnScreen) {
  // Replaces the Vietnamese chosen in SetUp, and does so before Start so that the menu is built in
  // English.
  plat::Localization::SetLanguage("English");
  Start(12);
  loader->LoadScene("MainMenu", true, true);
  Run(2.5);
  auto* menu = plat::GameObject::FindObjectOfType<game::MainMenuController>();
  ASSERT_NE(menu, nullptr);
  menu->OnClickSettingBtn();
  Run(0.5);
  auto* play = plat::GameObject::Find("BtnStart")->transform()->Find("Text")->gameObject()->GetComponent<plat::Text>();
  EXPECT_EQ(play->text, "PLAY");
  // The label is read again through the same pointer with no frame in between: the existing text
  // object must change within this call, not when the screen is next built.
  plat::GameObject::FindObjectOfType<game::SettingCanvas>()->ChooseLanguage(0);
  EXPECT_EQ(play->text, "CHƠI");
  Walk("menu and settings after the switch");
  EXPECT_EQ(untranslated, std::vector<std::string>{});
}

}  // namespace
}  // namespace uitest
