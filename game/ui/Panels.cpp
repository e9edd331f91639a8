/*
 * Builds the menu's pop-ups and their smaller parts in code. The closures written here make a
 * fresh tree under the parent they are given, so nothing exists until a template is called. A
 * pop-up's closure makes a root with an animator, adds the component that runs the panel, lays a
 * sheet on it and stores the texts, pictures and objects it creates in that component's fields.
 * The buttons call back into components of the same tree through captured raw pointers. The skin
 * and reward panels also hand on a template for their items.
 */
#include "game/ui/Panels.h"

#include "game/data/DataController.h"
#include "game/services/Notification.h"
#include "game/ui/CoinListener.h"
#include "game/ui/PopupCommon.h"
#include "game/ui/RewardCanvasController.h"
#include "game/ui/RewardItem.h"
#include "game/ui/SettingCanvas.h"
#include "game/ui/SkinLesson.h"
#include "game/ui/ShopManager.h"
#include "game/ui/SkinShopItem.h"
#include "game/ui/SkinPicture.h"
#include "game/ui/SkinShopManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "game/ui/UiFactory.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/render/Text.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Transform.h"
#include "platform/system/Localization.h"

namespace game {

namespace {

using F = UiFactory;

// The skin list within its 1700-high sheet, whose bottom lies 100 above the screen's: the list
// starts under the preview and the Use button and stops 30 above the 170-high bottom banner.
constexpr float kSkinListBottom = 100;
// The view is centred at 100 + 920 / 2 = 560 above the sheet's bottom and so spans 100 to 1020,
// which leaves 680 of the 1700 for the parts above it. Changing the sheet's height or the
// preview's position means working these two out again.
constexpr float kSkinListHeight = 920;

// The four pop-ups below start from this root. The animator has to be on it before Closable or
// SettingPopUp asks for it, as both look for it on the root itself.
plat::GameObject* PopupRoot(const std::string& name, plat::Transform* parent) {
  plat::GameObject* root = F::Stretch(name, parent);
  root->AddComponent<plat::Animator>("ui_screens");
  return root;
}

// Needs a root from PopupRoot. If no animator were found, anim would stay null and OnClickClose
// would destroy the panel at once instead of playing its closing animation.
PopupCommon* Closable(plat::GameObject* root) {
  auto* popup = root->AddComponent<PopupCommon>();
  popup->anim = root->GetComponent<plat::Animator>();
  return popup;
}

// Two faces of a toggle on one button.
void Toggle(plat::Transform* parent, const std::string& label, const std::string& key, float y,
            std::function<void()> onClick, plat::GameObject** on, plat::GameObject** off) {
  F::Label(label + "Label", parent, key, F::kCenter, {-180, y}, {420, 110}, 60);
  // Both faces are put on the button in the same place and both stay active here, so which one is
  // seen is left to the component that receives them through on and off.
  plat::GameObject* button = F::Button("Btn" + label, parent, "", F::kCenter, {230, y}, {260, 120}, onClick)->gameObject();
  *on = F::Image("On", button->transform(), "toggle_on", F::kCenter, {0, 0}, {260, 120})->gameObject();
  *off = F::Image("Off", button->transform(), "toggle_off", F::kCenter, {0, 0}, {260, 120})->gameObject();
}

plat::Text* CoinCounter(plat::Transform* parent, plat::Vector2 anchor, plat::Vector2 position) {
  plat::Image* box = F::Image("CoinArea", parent, "counter", anchor, position, {320, 100});
  F::Image("CoinIcon", box->transform(), "coin", F::kCenter, {-120, 0}, {90, 90});
  plat::Text* text = F::Text("CoinText", box->transform(), "0", F::kCenter, {30, 0}, {200, 90}, 54);
  text->bold = true;
  return text;
}

}  // namespace

plat::Template Panels::Coin() {
  return [](plat::Transform* parent) {
    return F::Image("Coin", parent, "coin", F::kCenter, {0, 0}, {80, 80})->gameObject();
  };
}

// This panel closes through SettingCanvas::OnClose rather than PopupCommon, so it isn't passed to
// Closable and SettingCanvas gets the animator itself.
plat::Template Panels::SettingPopUp() {
  return [](plat::Transform* parent) {
    plat::GameObject* root = PopupRoot("SettingPopUp", parent);
    auto* canvas = root->AddComponent<SettingCanvas>();
    canvas->anim = root->GetComponent<plat::Animator>();
    plat::Transform* sheet = F::PopupSheet(root, "txt_settings", {900, 1200})->transform();
    // The last two arguments are the addresses of SettingCanvas fields, which Toggle fills before
    // it returns; the callback runs only on a later tap.
    Toggle(sheet, "Sound", "txt_sound", 330, [canvas] { canvas->ChangeSound(); }, &canvas->gSoundOn, &canvas->gSoundOff);
    Toggle(sheet, "Music", "txt_music", 180, [canvas] { canvas->ChangeMusic(); }, &canvas->gMusicOn, &canvas->gMusicOff);
    F::Label("LanguageLabel", sheet, "txt_language", F::kCenter, {-180, 30}, {420, 110}, 60);
    plat::GameObject* drop = F::Image("Dropdown", sheet, "dropdown", F::kCenter, {200, 30}, {340, 110})->gameObject();
    canvas->dropdown = drop->AddComponent<plat::Dropdown>();
    // The position in this list is the number ChooseLanguage receives, 0 for Vietnamese and 1 for
    // English, so the order can't change alone. The names are looked up once, when the panel is
    // built.
    canvas->dropdown->options = {plat::Localization::Get("txt_language_vietnamese"),
                                 plat::Localization::Get("txt_language_english")};
    plat::Text* caption = F::Text("Label", drop->transform(), "", F::kCenter, {-20, 4}, {260, 90}, 44);
    caption->color = plat::Color::Hex(0x4a3a2a);
    caption->outlineWidth = 0;
    canvas->dropdown->captionText = plat::Ref<plat::Text>(caption);
    F::Image("Arrow", drop->transform(), "icon_back", F::kRight, {-40, 0}, {50, 50})->transform()->localRotationZ = 90;
    canvas->dropdown->onValueChanged.AddListener([canvas](int v) { canvas->ChooseLanguage(v); });
    F::Button("BtnRate", sheet, "button_orange", F::kCenter, {0, -140}, {520, 130}, [canvas] { canvas->OnClickRateUs(); },
              "txt_rate_us");
    plat::Button* version = F::Button("BtnVersion", sheet, "", F::kCenter, {0, -320}, {700, 90},
                                  [canvas] { canvas->OnClickVersion(); });
    canvas->versionText = F::Text("VersionText", version->transform(), "", F::kCenter, {0, 0}, {700, 90}, 44);
    plat::GameObject* info = F::Image("InfoDevice", sheet, "panel_small", F::kCenter, {0, -470}, {820, 180})->gameObject();
    canvas->textInfoDevice = F::Text("DeviceId", info->transform(), "", F::kCenter, {-90, 0}, {600, 150}, 30);
    F::Button("BtnCopy", info->transform(), "button_green", F::kCenter, {300, 0}, {180, 100},
              [canvas] { canvas->OnCopyDeviceInfo(); }, "txt_copy");
    // The box is filled and wired first and only then hidden, so SettingCanvas holds pointers to
    // it and to its text before it is first shown.
    info->SetActive(false);
    canvas->infoDevicePopup = info;
    F::Button("BtnClose", sheet, "button_close", F::kTopRight, {-30, -30}, {120, 120}, [canvas] { canvas->OnClose(); });
    return root;
  };
}

plat::Template Panels::ShopPopUp() {
  return [](plat::Transform* parent) {
    plat::GameObject* root = PopupRoot("ShopPopUp", parent);
    PopupCommon* popup = Closable(root);
    auto* shop = root->AddComponent<ShopManager>();
    // Short and lifted so that the whole sheet stays above the opened collapsible banner.
    plat::Transform* sheet = F::PopupSheet(root, "txt_shop", {920, 1100})->transform();
    sheet->gameObject()->GetComponent<plat::RectTransform>()->anchoredPosition = {0, 170};
    auto* counter = root->AddComponent<CoinListener>();
    counter->coinText = CoinCounter(sheet, F::kTop, {0, -170});
    plat::GameObject* offer = F::Image("FreeCoins", sheet, "panel_small", F::kCenter, {0, 150}, {780, 300})->gameObject();
    F::Image("CoinPile", offer->transform(), "coin_pile", F::kCenter, {-230, 0}, {220, 220});
    // The amount is a fixed caption. What the button below does is decided in
    // ShopManager::WatchAdsGetCoinFree, so editing this text alone changes no payout.
    F::Text("Amount", offer->transform(), "500", F::kCenter, {0, 50}, {300, 100}, 72)->bold = true;
    plat::Button* watch = F::Button("BtnFree", offer->transform(), "button_green", F::kCenter, {150, -70}, {360, 120},
                                [shop] { shop->WatchAdsGetCoinFree(); }, "txt_free");
    F::LeadingIcon(watch, "icon_ad", 70);
    const int packs[] = {1000, 5000};
    for (int i = 0; i < 2; ++i) {
      // The tiles' centres lie at -130 and -130 - 230 = -360. At a height of 200 that leaves a gap
      // of 30 between them, and the lower edge at -460 stays inside the 1100-high sheet, which
      // ends at -550.
      plat::GameObject* pack = F::Image("Pack" + std::to_string(i), sheet, "panel_small", F::kCenter,
                                        {0, -130 - 230.0f * i}, {780, 200})->gameObject();
      F::Image("Coins", pack->transform(), "coin_pile", F::kCenter, {-250, 0}, {170, 170});
      F::Text("Amount", pack->transform(), std::to_string(packs[i]), F::kCenter, {0, 0}, {300, 100}, 64);
      plat::Text* soon = F::Label("Soon", pack->transform(), "txt_soon", F::kCenter, {250, 0}, {200, 90}, 44);
      // Dark on the light tile: a faded white caption was barely legible there.
      soon->color = {0.42f, 0.27f, 0.13f, 0.85f};
      soon->outlineWidth = 0;
    }
    F::Button("BtnClose", sheet, "button_close", F::kTopRight, {-30, -30}, {120, 120}, [popup] { popup->OnClickClose(); });
    return root;
  };
}

plat::Template Panels::SkinTile() {
  return [](plat::Transform* parent) {
    plat::Image* frame = F::Image("SkinTile", parent, "tile", F::kTop, {0, 0}, {300, 340});
    plat::GameObject* g = frame->gameObject();
    auto* tile = g->AddComponent<SkinShopItem>();
    // The whole tile is a button for the preview; the smaller buttons made below lie on top of it
    // and take the taps that fall on them.
    g->AddComponent<plat::Button>()->onClick.AddListener([tile] { tile->OnClickPreView(); });
    tile->bgSkinBase = F::Image("BgSkinBase", g->transform(), "tile_glow", F::kCenter, {0, 0}, {300, 340});
    tile->bgSkinBase->gameObject()->SetActive(false);
    tile->strawbaseImage = F::Image("Strawbase", g->transform(), "pedestal", F::kCenter, {0, -70}, {220, 70});
    tile->avatarImage = F::Image("Avatar", g->transform(), "skin_0", F::kCenter, {0, 20}, {200, 200});
    tile->isHas = F::Image(SkinShopItem::kWornMarkerName, g->transform(), "check", F::kTopRight, {-40, -40}, {70, 70})
                      ->gameObject();
    tile->outLine = F::Image(SkinShopItem::kOutlineName, g->transform(), "tile_outline", F::kCenter, {0, 0}, {316, 356})
                        ->gameObject();
    tile->outLine->SetActive(false);
    // Price, BtnFree and WatchAds share one place and size and are all left active here.
    // SkinShopItem gets each as a field of its own, so they can be switched one by one.
    plat::Button* price = F::Button("Price", g->transform(), "button_green", F::kBottom, {0, 40}, {240, 80},
                                [tile] { tile->OnClickBuyByCoin(); });
    tile->price = price->gameObject();
    tile->coinImage = F::Image("CoinImage", price->transform(), "coin", F::kCenter, {-80, 0}, {56, 56});
    tile->priceText = F::Text("PriceText", price->transform(), "", F::kCenter, {25, 0}, {150, 70}, 44);
    // A free skin goes through the same handler as one bought with coins; only the button's face
    // differs.
    tile->btnFree = F::Button("BtnFree", g->transform(), "button_orange", F::kBottom, {0, 40}, {240, 80},
                              [tile] { tile->OnClickBuyByCoin(); }, "txt_free")
                        ->gameObject();
    plat::Button* ads = F::Button("WatchAds", g->transform(), "button_purple", F::kBottom, {0, 40}, {240, 80},
                              [tile] { tile->OnClickWatchAds(); });
    tile->watchAds = ads->gameObject();
    F::Image("AdIcon", ads->transform(), "icon_ad", F::kCenter, {-80, 0}, {56, 56});
    tile->adsText = F::Text("AdsText", ads->transform(), "", F::kCenter, {25, 0}, {150, 70}, 44);
    return g;
  };
}

plat::Template Panels::SkinPopUp() {
  return [](plat::Transform* parent) {
    plat::GameObject* root = PopupRoot("SkinPopUp", parent);
    PopupCommon* popup = Closable(root);
    auto* shop = root->AddComponent<SkinShopManager>();
    shop->skinTileTemplate = SkinTile();
    plat::Transform* sheet = F::PopupSheet(root, "txt_skins", {1000, 1700})->transform();
    auto* counter = root->AddComponent<CoinListener>();
    counter->coinText = CoinCounter(sheet, F::kTopLeft, {200, -200});
    F::Image("Stage", sheet, "stage", F::kTop, {0, -480}, {560, 380});
    plat::GameObject* hero = F::Rect("PreviewHero", sheet, F::kTop, {0, -470}, {300, 360});
    shop->saPlayer = hero->AddComponent<plat::SkeletonAnimation>("hero");
    shop->saPlayer->SetAnimation(0, "idle", true);
    plat::Image* heroPicture = F::Image("Picture", hero->transform(), "hero", F::kCenter, {0, 0}, {300, 340});
    heroPicture->raycastTarget = false;
    heroPicture->gameObject()->AddComponent<SkinPicture>()->skeleton = plat::Ref<plat::SkeletonAnimation>(shop->saPlayer);
    F::Button("BtnUse", sheet, "button_green", F::kTopRight, {-122, -600}, {190, 100}, [shop] {
      // Looks for the tile whose data has currentSkin's id and passes the tap on to it, but only
      // if the player owns that skin. The null checks come before the ids are read, and with no
      // current skin, no DataController or an unowned skin the tap does nothing.
      for (const auto& t : shop->listSkinShopItem)
        if (t && shop->currentSkin && t->data && t->data->id == shop->currentSkin->id && DataController::Instance &&
            DataController::Instance->HasSkin(t->data->id))
          t->OnClickUse();
    }, "txt_use");
    // The list ends above the bottom banner; the view clips the tiles scrolled out of it, and
    // its clear face takes drags that start between tiles.
    plat::GameObject* view = F::Rect("ScrollView", sheet, F::kBottom, {0, kSkinListBottom + kSkinListHeight / 2},
                                     {960, kSkinListHeight});
    view->AddComponent<plat::Image>()->color = plat::Color::clear();
    shop->scrollView = view->AddComponent<plat::ScrollRect>();
    plat::GameObject* content = F::Rect("Content", view->transform(), F::kTop, {0, 0}, {960, kSkinListHeight});
    auto* grid = content->AddComponent<plat::GridLayoutGroup>();
    // Three columns of 290 with two gaps of 20 take 910 of the 960 width; centerColumns is there
    // for the 50 left over.
    grid->columns = kSkinColumns;
    grid->cellSize = {290, 330};
    grid->spacing = {20, 24};
    grid->paddingTop = 12;
    grid->centerColumns = true;
    if (auto* contentRect = content->GetComponent<plat::RectTransform>()) {
      // Anchored along the top edge with its pivot there, the content keeps its top in place and
      // grows downwards when its height changes. The anchors come first because sizeDelta is
      // measured against them: a width of 0 then means as wide as the view.
      contentRect->SetAnchors({0, 1}, {1, 1});
      contentRect->pivot = {0.5f, 1};
      contentRect->sizeDelta = {0, kSkinListHeight};
    }
    shop->content = content->transform();
    shop->scrollView->content = plat::Ref<plat::RectTransform>(content->GetComponent<plat::RectTransform>());
    // A child of the root rather than the sheet, and made after it, so it lies over the whole
    // sheet. BtnOk only hides it, which lets SkinShopManager show the same box again.
    plat::GameObject* notice = F::Image("Notification", root->transform(), "panel_small", F::kCenter, {0, 0}, {800, 420})
                                   ->gameObject();
    shop->notifiText = F::Text("Text", notice->transform(), "", F::kCenter, {0, 60}, {720, 200}, 52);
    F::Button("BtnOk", notice->transform(), "button_green", F::kBottom, {0, 90}, {280, 110},
              [notice] { notice->SetActive(false); }, "txt_ok");
    notice->SetActive(false);
    shop->notifiPopup = notice;
    F::Button("BtnClose", sheet, "button_close", F::kTopRight, {-30, -30}, {120, 120}, [popup] { popup->OnClickClose(); });
    return root;
  };
}

// Gives RewardItem a blank icon and quantity; RewardItem::Display fills them from its reward once
// the item has started.
plat::Template Panels::RewardIcon() {
  return [](plat::Transform* parent) {
    plat::GameObject* g = F::Rect("RewardItem", parent, F::kCenter, {0, 0}, {260, 300});
    auto* item = g->AddComponent<RewardItem>();
    item->rewardIcon = F::Image("Icon", g->transform(), "", F::kCenter, {0, 40}, {200, 200});
    item->quantity = F::Text("Quantity", g->transform(), "", F::kBottom, {0, 30}, {260, 80}, 56);
    item->quantity->bold = true;
    return g;
  };
}

plat::Template Panels::RewardPopUp() {
  return [](plat::Transform* parent) {
    plat::GameObject* root = PopupRoot("RewardPopUp", parent);
    PopupCommon* popup = Closable(root);
    auto* panel = root->AddComponent<RewardCanvasController>();
    panel->rewardIcon = RewardIcon();
    plat::Transform* sheet = F::PopupSheet(root, "txt_reward", {860, 900})->transform();
    sheet->gameObject()->GetComponent<plat::RectTransform>()->anchoredPosition = {0, 120};
    F::Image("Rays", sheet, "rays", F::kCenter, {0, 60}, {600, 600}, {1, 1, 1, 0.5f});
    plat::GameObject* area = F::Rect("RewardArea", sheet, F::kCenter, {0, 60}, {760, 320});
    // The cell has the size of the item RewardIcon makes, so the two change together. The area's
    // 760 holds two cells (520) but not three (780).
    area->AddComponent<plat::GridLayoutGroup>()->cellSize = {260, 300};
    panel->rewardArea = area->transform();
    // The claim has to come first: it reads the panel's position for the flying coins, and
    // OnClickClose destroys the panel at once when no closing clip plays.
    F::Button("BtnClaim", sheet, "button_green", F::kBottom, {0, 120}, {420, 140}, [panel, popup] {
      panel->OnClickClaimBtn();
      popup->OnClickClose();
    }, "txt_claim");
    return root;
  };
}

plat::Template Panels::SkinTutorial() { return SkinLesson::Overlay(); }

}  // namespace game
