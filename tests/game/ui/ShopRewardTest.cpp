/*
 * Exercises buying and wearing skins, and the path from an earned reward to paid coins. The skin
 * tests open the skin panel over a chosen coin balance, click tiles and compare the player data
 * with the messages sent. The reward tests set up a reward controller, with or without a menu, and
 * deliver a reward by a finished ad or a direct message; the claim panel it opens is what finally
 * pays. Ads finish only when a test calls EarnReward, so the state between request and reward can
 * be checked.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "game/data/DataController.h"
#include "game/data/Reward.h"
#include "game/play/MessageManager.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/Panels.h"
#include "game/ui/RewardCanvasController.h"
#include "game/ui/RewardController.h"
#include "game/ui/RewardItem.h"
#include "game/ui/Scenes.h"
#include "game/ui/ShopManager.h"
#include "game/ui/SkinShopItem.h"
#include "game/ui/SkinShopManager.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/system/Localization.h"
#include "platform/system/Prefs.h"

using game::Message;
using game::TeeMessageType;

namespace uitest {
namespace {

class SkinShopTest : public UiFixture {
 protected:
  void Open(int coin) {
    CreateCore(12, coin);
    // Subscribed before the panel exists, so messages sent while it opens are recorded too.
    Listen({TeeMessageType::OnCoinChange, TeeMessageType::OnNotification, TeeMessageType::OnChangeSkin});
    panel = plat::Instantiate(game::Panels::SkinPopUp());
    shop = panel->GetComponent<game::SkinShopManager>();
    Run(0.3);
  }
  // Finds a tile by the skin's id, not its place in the list. The shop keeps ownership, and an id
  // without a tile gives null.
  game::SkinShopItem* Tile(int id) {
    for (auto& t : shop->listSkinShopItem)
      if (t && t->data->id == id) return t.get();
    return nullptr;
  }
  // The first skin of the table with this type and, for coin skins, a price.
  int SkinOf(game::SKIN_TYPE type, int price = -1) {
    // A negative price accepts every price; the result is -1 when no skin fits, which callers that
    // depend on a match check first.
    for (const auto& s : data->listSkinDataConfig->listSkinConfig)
      if (s->type == type && (price < 0 || s->price == price)) return s->id;
    return -1;
  }

  plat::GameObject* panel = nullptr;
  game::SkinShopManager* shop = nullptr;
};

TEST_F(SkinShopTest, OneTilePerSkinAndTheWornOneMarked) {
  Open(0);
  ASSERT_EQ(shop->listSkinShopItem.size(), data->listSkinDataConfig->listSkinConfig.size());
  game::SkinShopItem* worn = Tile(0);
  ASSERT_NE(worn, nullptr);
  EXPECT_TRUE(worn->isHas->activeSelf());
  EXPECT_FALSE(worn->price->activeSelf());
  EXPECT_EQ(worn->avatarImage->sprite, "skin_0");
  const int ads = SkinOf(game::SKIN_TYPE::WATCH_ADS);
  EXPECT_TRUE(Tile(ads)->watchAds->activeSelf());
  // The label reads watched ads over needed ads, so a skin that asks for 3 starts at "0/3".
  EXPECT_EQ(Tile(ads)->adsText->text, "0/" + std::to_string(data->GetSkinById(ads)->numberAds));
  // The avatar of this unowned skin is drawn at half brightness.
  EXPECT_EQ(Tile(ads)->avatarImage->color.r, 0.5f);
}

TEST_F(SkinShopTest, BuyingNeedsTheWholePriceAndWearsTheSkin) {
  // Needed only to read the skin table for an id. The id stays good through the resets below,
  // because each run loads the same table.
  CreateCore(12, 0);
  const int id = SkinOf(game::SKIN_TYPE::COIN, 500);
  ASSERT_GE(id, 0);
  // One coin short and the exact price: the first must change nothing, the second must leave a
  // balance of 0.
  for (int coin : {499, 500}) {
    SCOPED_TRACE(coin);
    TearDown();
    SetUp();
    Open(coin);
    game::SkinShopItem* tile = Tile(id);
    tile->OnClickBuyByCoin();
    if (coin == 499) {
      EXPECT_EQ(data->Coin(), 499);
      EXPECT_FALSE(data->HasSkin(id));
      // A refused purchase tells the player through a notification and sends no coin message.
      EXPECT_EQ(bus.Last(TeeMessageType::OnNotification)->Text(0), plat::Localization::Get("notifi_buy_skin_faild"));
      EXPECT_EQ(bus.Count(TeeMessageType::OnCoinChange), 0);
    } else {
      EXPECT_EQ(data->Coin(), 0);
      EXPECT_TRUE(data->HasSkin(id));
      EXPECT_EQ(data->gameData.currentSkin, id);
      const std::string item = "skin_" + std::to_string(id);
      // The message carries the direction, the item twice and the amount as a positive number,
      // even for spending.
      EXPECT_EQ(bus.Last(TeeMessageType::OnCoinChange)->DataJson(),
                "[\"spend\",\"" + item + "\",\"" + item + "\",500]");
      EXPECT_EQ(bus.Count(TeeMessageType::OnChangeSkin), 1);
    }
  }
}

TEST_F(SkinShopTest, SelectingAnOwnedTileWearsItAndAnUnownedOneOnlyPreviews) {
  Open(0);
  const int other = SkinOf(game::SKIN_TYPE::COIN, 500);
  Tile(other)->OnClickPreView();
  EXPECT_EQ(shop->currentSkin->id, other);
  EXPECT_EQ(data->gameData.currentSkin, 0);
  EXPECT_EQ(bus.Count(TeeMessageType::OnChangeSkin), 0);
  // Put straight into the player data, behind the panel's back: the same click now wears the skin,
  // so the tile asks for ownership at the moment of the click.
  data->AddSkin(other);
  Tile(other)->OnClickPreView();
  EXPECT_EQ(data->gameData.currentSkin, other);
  EXPECT_EQ(bus.Count(TeeMessageType::OnChangeSkin), 1);
}

TEST_F(SkinShopTest, WatchAdsCountsUpAndGrantsAtTheNumberOfAds) {
  Open(0);
  int id = -1;
  // Needs a skin with exactly three ads so that the loop below covers two counts short of the goal
  // and the one that reaches it. With several such skins the last one is taken.
  for (const auto& s : data->listSkinDataConfig->listSkinConfig)
    if (s->type == game::SKIN_TYPE::WATCH_ADS && s->numberAds == 3) id = s->id;
  ASSERT_GE(id, 0);
  // Marks this placement as loaded; with nothing ready the tile takes the refusal path checked in
  // the next test.
  ads.ready = {"skin_ads"};
  for (int watched = 1; watched <= 3; ++watched) {
    SCOPED_TRACE(watched);
    // Cleared on every pass, so the comparison sees this click alone, and the check after the loop
    // sees what followed the third reward.
    ads.calls.clear();
    Tile(id)->OnClickWatchAds();
    // Reported at the request, whether or not the player sits through the ad.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowVideoReward(default)", "TrackAdsReward(skin_ads,0,1)",
                                                   "AdsLog(12,2,skin_ads,0,3)"}));
    // Plays the end of a watched video; up to here the count has not moved, only the request was
    // logged.
    ads.EarnReward();
    Run(0.05);
    EXPECT_EQ(plat::Prefs::GetInt("watch_skin_" + std::to_string(id)), watched);
    if (watched < 3) {
      EXPECT_FALSE(data->HasSkin(id));
      EXPECT_EQ(Tile(id)->adsText->text, std::to_string(watched) + "/3");
    }
  }
  EXPECT_TRUE(data->HasSkin(id));
  EXPECT_EQ(data->gameData.currentSkin, id);
  // The count stays at 3 after the grant; it is not reset or removed.
  EXPECT_EQ(plat::Prefs::GetInt("watch_skin_" + std::to_string(id)), 3);
  EXPECT_FALSE(Tile(id)->watchAds->activeSelf());
  // Each earned reward asks for a new offer report once an ad is ready.
  EXPECT_FALSE(ads.Calls("AdsLog(12,2,skin_ads,0,1)").empty());
}

TEST_F(SkinShopTest, WatchAdsWithoutAReadyAdNotifiesAndCountsNothing) {
  Open(0);
  const int id = SkinOf(game::SKIN_TYPE::WATCH_ADS);
  Tile(id)->OnClickWatchAds();
  EXPECT_EQ(bus.Last(TeeMessageType::OnNotification)->Text(0), plat::Localization::Get("notifi_no_ads_reward"));
  // A key that was never written also reads as 0.
  EXPECT_EQ(plat::Prefs::GetInt("watch_skin_" + std::to_string(id)), 0);
  EXPECT_TRUE(ads.Calls("ShowVideoReward").empty());
}

class RewardTest : public UiFixture {
 protected:
  void SetUpRewards(bool withMenu) {
    CreateCore(12, 100);
    plat::GameObject* overlay = plat::GameObject::Create("Overlay");
    // Gives the controller the transform that its reward panels go under.
    overlay->AddComponent<game::RewardController>()->safeArea = overlay->transform();
    if (withMenu) {
      plat::GameObject* m = plat::GameObject::Create("Menu");
      // Kept inactive while its fields are filled, so the coin template and target are in place
      // when the menu is switched on.
      m->SetActive(false);
      menu = m->AddComponent<game::MainMenuController>();
      menu->coinTemplate = game::Panels::Coin();
      menu->tfCoin = plat::GameObject::Create("CoinTarget", m->transform())->transform();
      m->SetActive(true);
    }
    Listen({TeeMessageType::OnCoinChange});
  }
  // Takes the direct way over the message bus, the same kind of message the reward controller
  // listens for, without going through an ad.
  void SendReward(const game::Reward& r) {
    game::MessageManager::Instance->SendMessage(Message(TeeMessageType::OnReceiverReward, {r}));
  }
  game::MainMenuController* menu = nullptr;
};

TEST_F(RewardTest, FreeCoinAdOpensThePanelAndTheClaimPaysAndFliesCoins) {
  SetUpRewards(true);
  Run(0.6);  // the controller listens from 0.5 s on
  ads.calls.clear();  // the menu's banner request
  plat::GameObject* shopPanel = plat::Instantiate(game::Panels::ShopPopUp());
  auto* shop = shopPanel->GetComponent<game::ShopManager>();
  // Unlike a skin tile, which records a notification, this call is checked for leaving the ad
  // service untouched.
  shop->WatchAdsGetCoinFree();  // no ad ready: nothing at all
  EXPECT_TRUE(ads.calls.empty());
  ads.ready = {"coin_free"};
  shop->WatchAdsGetCoinFree();
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowVideoReward(coin_free)", "TrackAdsReward(coin_free,0,1)",
                                                 "AdsLog(12,2,coin_free,0,3)"}));
  ads.EarnReward();
  Run(0.1);
  auto* panel = plat::GameObject::FindObjectOfType<game::RewardCanvasController>();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->rewards.size(), 1u);
  auto* item = plat::GameObject::FindObjectOfType<game::RewardItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->quantity->text, "x500");
  // The finished ad only opens the panel. The 500 coins are added by the claim: 100 + 500 = 600.
  EXPECT_EQ(data->Coin(), 100);  // nothing before the claim
  panel->OnClickClaimBtn();
  EXPECT_EQ(data->Coin(), 600);
  EXPECT_EQ(bus.Last(TeeMessageType::OnCoinChange)->DataJson(), R"(["earn","IAA","ads_coin_free",500])");
  // The one child from the start is the coin target; the rest are coins in flight, whose number is
  // capped whatever the amount.
  EXPECT_EQ(menu->gameObject()->transform()->childCount(), 1 + game::MainMenuController::kMaxFlyingCoins);
}

TEST_F(RewardTest, ClaimWithoutAMenuPaysWithoutCoinFlight) {
  SetUpRewards(false);
  Run(0.6);
  SendReward({"coin", 1500, "IAA", "x"});
  Run(0.1);
  auto* panel = plat::GameObject::FindObjectOfType<game::RewardCanvasController>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(plat::GameObject::FindObjectOfType<game::RewardItem>()->quantity->text, "x1.500");
  panel->OnClickClaimBtn();
  // 100 at the start plus 1500: a missing menu costs the animation, not the payment.
  EXPECT_EQ(data->Coin(), 1600);
}

TEST_F(RewardTest, QuickTapsOnClaimPayOnce) {
  SetUpRewards(false);
  Run(0.6);
  SendReward({"coin", 500, "IAA", "ads_coin_free"});
  Run(0.1);
  plat::GameObject* claim = plat::GameObject::Find("BtnClaim");
  ASSERT_NE(claim, nullptr);
  // The panel is still there while it animates away: every tap reaches the button.
  for (int tap = 0; tap < 3; ++tap) claim->GetComponent<plat::Button>()->Press();
  // No frame runs between the three presses. Paying for each would give 100 + 3 * 500 = 1600.
  EXPECT_EQ(data->Coin(), 600);
  EXPECT_EQ(bus.Count(TeeMessageType::OnCoinChange), 1);
  Run(1.0);
  EXPECT_EQ(plat::GameObject::FindObjectOfType<game::RewardCanvasController>(), nullptr);
  EXPECT_EQ(data->Coin(), 600);
}

TEST_F(RewardTest, ARewardSentDuringTheFirstHalfSecondIsLost) {
  SetUpRewards(false);
  // Sent before the controller subscribes at 0.5 s. The bus does not hold it back for later
  // listeners, so running on past that point still opens no panel.
  SendReward({"coin", 500, "IAA", "ads_coin_free"});
  Run(0.7);
  EXPECT_EQ(plat::GameObject::FindObjectOfType<game::RewardCanvasController>(), nullptr);
}

TEST_F(RewardTest, QuantitiesUseDotGroups) {
  // Dots separate groups of three digits counted from the right; values below 1000 get none, and 0
  // stays a single digit.
  for (const auto& [q, text] : {std::pair{500, "500"}, std::pair{1500, "1.500"}, std::pair{12500, "12.500"},
                               std::pair{1234567, "1.234.567"}, std::pair{0, "0"}})
    EXPECT_EQ(game::RewardItem::FormatQuantity(q), text);
}

}  // namespace
}  // namespace uitest
