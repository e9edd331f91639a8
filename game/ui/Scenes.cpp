/*
 * Builds the game's screens in code instead of loading laid-out scene files. Register ties scene
 * names to builder functions, and the scene manager runs a builder when its scene loads. The
 * splash builder also creates the long-lived systems that later screens reach through their
 * Instance pointers, so the splash has to be built before the others. Each builder makes a canvas,
 * adds its controller component, then creates widgets whose click handlers hold a plain pointer to
 * that controller, and finally hands the controller the objects it must drive. Positions are
 * offsets from an anchor on a 1080 by 1920 layout.
 */
#include "game/ui/Scenes.h"

#include <string>

#include "game/ads/NativeAdsController.h"
#include "game/data/DataController.h"
#include "game/play/KeyObject.h"
#include "game/play/MainGameScene.h"
#include "game/play/MessageManager.h"
#include "game/services/NoticePopUp.h"
#include "game/services/NotificationController.h"
#include "game/ui/AudioManager.h"
#include "game/ui/BackGroundManager.h"
#include "game/ui/CoinListener.h"
#include "game/ui/CommonState.h"
#include "game/ui/ContentLoader.h"
#include "game/ui/GamePlayUIController.h"
#include "game/ui/GameScreenServices.h"
#include "game/ui/LoseState.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/Panels.h"
#include "game/ui/RewardController.h"
#include "game/ui/SceneController.h"
#include "game/ui/SettingBtn.h"
#include "game/ui/SplashUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"
#include "game/ui/UiFactory.h"
#include "game/ui/UiSprites.h"
#include "platform/render/Image.h"
#include "platform/ui/Slider.h"
#include "platform/render/Text.h"
#include "game/ui/WinState.h"
#include "platform/adviews/NativeAdPanel.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/StateMachine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "game/ui/SkinPicture.h"

namespace game {

namespace {

using F = UiFactory;

// Counts, not highest ids: RegisterContent registers mission pictures 0 to 5 and skin icons 0 to
// 63. A new kind or skin beyond that needs a higher count here, or its key is not registered.
constexpr int kMissionKinds = 6;
constexpr int kSkinIcons = 64;
// The menu's bottom row stays clear of the opened collapsible banner (560 high, its fold tab up
// to 655 at the right edge): Play 85 above it, the side buttons and their captions above the tab.
constexpr float kMenuPlayY = 740;
constexpr float kMenuSideY = 830;
// The caption's centre lands at 830 - 110 = 720. It is 60 high, so its lower edge is at 690, which
// is 35 above the banner's fold tab at 655. Lowering kMenuSideY by more than 35 would bring the
// two together.
constexpr float kMenuSideCaptionY = kMenuSideY - 110;
constexpr float kPanelLift = 240;     // end-of-level panels clear the banner
// The ad area is 260 high, so it reaches from 290 to 550 above the bottom of its parent. A change
// to this value or to kPanelLift has to keep the ad and the sheet above it apart.
constexpr float kNativeAdsY = 420;  // centre of the native ad, over the banner and under the panels
constexpr int kOverlayOrder = 100;    // reward panels and notices over every screen
constexpr int kCoverOrder = 50;       // splash and loading cover the next scene while it builds
constexpr int kBackdropOrder = -1000;  // the level backdrop under the world

// The native ad of an end-of-level panel: the controller fills the slots, the panel draws them.
plat::GameObject* NativeAdsArea(plat::Transform* parent) {
  // Between the banner and the panel's sheet.
  plat::GameObject* area = F::Rect("NativeAds", parent, F::kBottom, {0, kNativeAdsY}, {1000, 260}, false);
  auto* panel = plat::NativeAdPanel::Build(area->transform());
  auto* ctrl = area->AddComponent<NativeAdsController>();
  using Part = plat::NativeAdPanel::Part;
  // The controller and the panel are joined in two ways. Here the controller gets the panel's
  // objects, so that it can act on them; further down the panel gets getters into the controller's
  // slots.
  ctrl->content = panel->content();
  ctrl->adIcon.gameObject = panel->PartObject(Part::Icon);
  ctrl->adChoices.gameObject = panel->PartObject(Part::AdChoices);
  ctrl->adImage.gameObject = panel->PartObject(Part::Image);
  ctrl->adHeadline.gameObject = panel->PartObject(Part::Headline);
  ctrl->adHeadlineNoIcon.gameObject = panel->PartObject(Part::HeadlineNoIcon);
  ctrl->adAdvertiser.gameObject = panel->PartObject(Part::Advertiser);
  ctrl->adCallToAction.gameObject = panel->PartObject(Part::CallToAction);
  // Getters are bound instead of values because no ad has been filled in yet; a read made later
  // returns what the slot holds at that time. The captured ctrl is a plain pointer, which works
  // because the controller and the panel belong to the same area object.
  panel->BindText(Part::Headline, [ctrl] { return ctrl->adHeadline.text; });
  panel->BindText(Part::HeadlineNoIcon, [ctrl] { return ctrl->adHeadlineNoIcon.text; });
  panel->BindText(Part::Advertiser, [ctrl] { return ctrl->adAdvertiser.text; });
  panel->BindText(Part::CallToAction, [ctrl] { return ctrl->adCallToAction.text; });
  panel->BindPicture(Part::Icon, [ctrl] { return ctrl->adIcon.picture; });
  panel->BindPicture(Part::AdChoices, [ctrl] { return ctrl->adChoices.picture; });
  panel->BindPicture(Part::Image, [ctrl] { return ctrl->adImage.picture; });
  return area;
}

// The text starts at "0" and is handed to a CoinListener on the box. Only with withShop does the
// listener get a plusIcon, so code that uses that field must cope with counters that have none.
// The returned text lets the caller use the counter's place on screen, as the main menu does for
// tfCoin.
plat::Text* CoinCounter(plat::Transform* parent, plat::Vector2 anchor, plat::Vector2 position, bool withShop) {
  plat::Image* box = F::Image("CoinArea", parent, "counter", anchor, position, {340, 110});
  F::Image("CoinIcon", box->transform(), "coin", F::kCenter, {-130, 0}, {100, 100});
  plat::Text* text = F::Text("CoinText", box->transform(), "0", F::kCenter, {20, 0}, {200, 100}, 56);
  text->bold = true;
  auto* listener = box->gameObject()->AddComponent<CoinListener>();
  listener->coinText = text;
  if (withShop) {
    plat::Button* plus = F::Button("Plus", box->transform(), "button_plus", F::kCenter, {145, 0}, {80, 80},
                               [listener] { listener->OnClickOpenShop(); });
    listener->plusIcon = plus->gameObject();
  }
  return text;
}

}  // namespace

void Scenes::Register(Hooks hooks) {
  // Static because Install receives only its address and the object must outlive this call. It has
  // to be installed before the splash runs, since SceneController::StartUp asks
  // ScreenServices::Get() for the state of the ads.
  static GameScreenServices services;
  ScreenServices::Install(&services);
  RegisterContent();
  // The hooks are captured by value: the builder runs when the scene loads, long after this
  // parameter is gone.
  plat::SceneManager::Register("Splash", [hooks](plat::Scene&) { BuildSplash(hooks); });
  plat::SceneManager::Register("MainMenu", [](plat::Scene&) { BuildMainMenu(); });
  // The level is built before its screen, both in the same load, so the scene counts as one unit
  // for loading and unloading.
  plat::SceneManager::Register(MainGameScene::kName, [](plat::Scene& s) {
    MainGameScene::Build(s);
    BuildGamePlayScreen();
  });
  plat::SceneManager::Register("Loading", [](plat::Scene&) { BuildLoading(); });
}

// Ties the content keys that game code asks for to sprite names and panel templates. Kind 3
// becomes "Mission_3.png" for "mission_3", and skin 12 becomes "Skin.spriteatlas[skin_12]" for
// "skin_12". The keys are plain text, so their spelling here has to agree exactly with the code
// that requests them.
void Scenes::RegisterContent() {
  UiSprites::Register();
  for (int kind = 0; kind < kMissionKinds; ++kind)
    ContentLoader::RegisterSprite("Mission_" + std::to_string(kind) + ".png", "mission_" + std::to_string(kind));
  for (int id = 0; id < kSkinIcons; ++id)
    ContentLoader::RegisterSprite("Skin.spriteatlas[skin_" + std::to_string(id) + "]", "skin_" + std::to_string(id));
  for (const char* id : {"coin", "heart", "skin"})
    ContentLoader::RegisterSprite(std::string("RewardIcon/") + id + ".png", std::string("reward_") + id);
  ContentLoader::RegisterTemplate(RewardController::kDefaultPanelKey, Panels::RewardPopUp());
  ContentLoader::RegisterTemplate("ShopPopUp", Panels::ShopPopUp());
  ContentLoader::RegisterTemplate("NoticePopUp", NoticePopUp::Template());
}

void Scenes::BuildSplash(const Hooks& hooks) {
  // The bus comes first so that it exists before anything subscribes.
  plat::GameObject* root = plat::GameObject::Create("GameSystems");
  root->AddComponent<MessageManager>();
  // DataController has to exist before the loader's StartUp picks the first scene: without an
  // Instance the player is treated as new and goes to the game instead of the menu.
  root->AddComponent<DataController>();
  auto* loader = root->AddComponent<SceneController>();
  plat::GameObject::Create("Audio", root->transform())->AddComponent<AudioManager>();
  // Runs after the core systems exist and before the search for a NotificationController below, so
  // a controller that the hook puts under root is found and no second one is made.
  if (hooks.longLived) hooks.longLived(root);

  // The overlay that reward panels and notices open on; it outlives the scenes.
  plat::GameObject* overlay = F::Canvas("OverlayCanvas");
  overlay->GetComponent<plat::Canvas>()->sortingOrder = kOverlayOrder;
  auto* rewards = overlay->AddComponent<RewardController>();
  rewards->safeArea = F::SafeAreaOf(overlay);
  // The notice controller may come with the services; else it rides on the overlay.
  auto* notices = root->GetComponentInChildren<NotificationController>(true);
  if (notices == nullptr) notices = overlay->AddComponent<NotificationController>();
  // Set for either controller, the one found under root or the one just added, because both need
  // the overlay's safe area and the templates to show anything there.
  notices->safeArea = F::SafeAreaOf(overlay);
  notices->noticeTemplate = NoticePopUp::Template();
  notices->shopTemplate = Panels::ShopPopUp();

  plat::GameObject* canvas = F::Canvas("SplashCanvas");
  canvas->GetComponent<plat::Canvas>()->sortingOrder = kCoverOrder;
  plat::Transform* safe = F::SafeAreaOf(canvas);
  // The picture hangs on the canvas, not on the safe area, so it also fills the strips beside a
  // cut-out. Since the safe area already exists as a child, the picture is moved to first place;
  // as a later sibling it would draw over the whole content.
  F::Image("Background", canvas->transform(), "bg_splash", F::kCenter, {0, 0}, {1080, 1920})->transform()->SetAsFirstSibling();
  F::Image("Logo", safe, "logo", F::kCenter, {0, 320}, {860, 520});
  plat::Text* title = F::Label("Title", safe, "txt_game_title", F::kCenter, {0, 20}, {900, 160}, 110);
  title->bold = true;
  plat::Image* bar = F::Image("LoadingBar", safe, "bar_back", F::kBottom, {0, 380}, {760, 64});
  bar->preserveAspect = false;
  auto* slider = bar->gameObject()->AddComponent<plat::Slider>();
  // The slider only displays progress, so touches must not move it.
  slider->interactable = false;
  // The loader outlives the splash canvas, so it holds the bar and its text through Ref, and
  // SetProgress checks both for null before use.
  loader->slider = plat::Ref<plat::Slider>(slider);
  // The fill's right edge follows the value.
  plat::Image* fill = F::Image("Fill", bar->transform(), "bar_fill", F::kCenter, {0, 0}, {0, 0});
  fill->preserveAspect = false;
  auto* fillRect = fill->GetComponent<plat::RectTransform>();
  // The anchors pin the fill to the bar's left edge over its full height, with no width yet. With
  // sizeDelta at zero the width comes from the anchors alone: at a value of 0.5 the 760 wide bar
  // shows 380 of fill. The pivot on the left keeps that edge in place.
  fillRect->SetAnchors({0, 0}, {0, 1});
  fillRect->pivot = {0, 0.5f};
  fillRect->sizeDelta = {0, 0};
  slider->fillRect = plat::Ref<plat::RectTransform>(fillRect);
  loader->process = plat::Ref<plat::Text>(F::Text("Process", bar->transform(), "0%", F::kCenter, {0, 0}, {200, 56}, 40));
  loader->process->bold = true;
  auto* splash = canvas->AddComponent<SplashUI>();
  splash->loadingText = F::Text("LoadingText", safe, SplashUI::LoadingBase(), F::kBottom, {0, 470}, {600, 80}, 52);
  splash->versionText = F::Text("VersionText", safe, "", F::kBottom, {0, 120}, {600, 60}, 36);
}

void Scenes::BuildMainMenu() {
  plat::GameObject* canvas = F::Canvas("MainMenuCanvas");
  plat::Transform* safe = F::SafeAreaOf(canvas);
  F::Image("Background", canvas->transform(), "bg_menu", F::kCenter, {0, 0}, {1080, 1920})->transform()->SetAsFirstSibling();
  // The controller is added before the buttons because their handlers capture this pointer. It
  // sits on the same canvas as they do, so handlers and controller go away together.
  auto* menu = canvas->AddComponent<MainMenuController>();
  menu->anim = canvas->AddComponent<plat::Animator>("ui_screens");
  menu->SettingPopUp = Panels::SettingPopUp();
  menu->ShopPopUp = Panels::ShopPopUp();
  menu->SkinPopUp = Panels::SkinPopUp();
  menu->coinTemplate = Panels::Coin();
  menu->tutorialSkin = Panels::SkinTutorial();

  F::Label("Title", safe, "txt_game_title", F::kTop, {0, -220}, {940, 170}, 120)->bold = true;
  plat::Text* coins = CoinCounter(safe, F::kTopRight, {-220, -90}, true);
  menu->tfCoin = coins->transform();

  plat::GameObject* settingRoot = F::Rect("SettingBtn", safe, F::kTopLeft, {110, -90}, {140, 140});
  auto* fold = settingRoot->AddComponent<SettingBtn>();
  fold->anim = settingRoot->AddComponent<plat::Animator>("ui_screens");
  F::Button("BtnSetting", settingRoot->transform(), "icon_settings", F::kCenter, {0, 0}, {130, 130},
            [menu] { menu->OnClickSettingBtn(); });

  // The player's tower: a base and two floors under the hero.
  plat::GameObject* tower = F::Rect("Tower", safe, F::kCenter, {0, 80}, {420, 700});
  F::Image("Base", tower->transform(), "tower_base", F::kBottom, {0, 50}, {440, 124})->preserveAspect = false;
  // The floors are centred at 180 and 330 and are 150 high, so they cover 105 to 255 and 255 to
  // 405 and meet without a gap. The base ends at 50 + 62 = 112, which tucks its top 7 units under
  // the first floor.
  for (int i = 0; i < 2; ++i)
    F::Image("Floor" + std::to_string(i), tower->transform(), "floor_stone", F::kBottom, {0, 180 + 150.0f * float(i)}, {420, 150})
        ->preserveAspect = false;
  // Feet (the picture's shadow) on the top floor.
  plat::GameObject* hero = F::Rect("Hero", safe, F::kCenter, {0, 286}, {300, 360});
  menu->saPlayer = hero->AddComponent<plat::SkeletonAnimation>("hero");
  menu->saPlayer->SetAnimation(0, "idle", true);
  plat::Image* heroPicture = F::Image("Picture", hero->transform(), "hero", F::kCenter, {0, 0}, {300, 340});
  // Keeps the picture from taking touches, as it is decoration and has no handler.
  heroPicture->raycastTarget = false;
  heroPicture->gameObject()->AddComponent<SkinPicture>()->skeleton = plat::Ref<plat::SkeletonAnimation>(menu->saPlayer);

  plat::GameObject* display = F::Image("LevelDisplay", safe, "ribbon", F::kCenter, {0, 580}, {560, 140})->gameObject();
  F::Label("LevelLabel", display->transform(), "txt_level_caps", F::kCenter, {-90, 0}, {260, 110}, 60);
  menu->levelText = F::Text("LevelText", display->transform(), "1", F::kCenter, {130, 0}, {200, 110}, 72);
  menu->levelText->bold = true;
  menu->levelDisplay = display;

  F::Button("BtnStart", safe, "button_green", F::kBottom, {0, kMenuPlayY}, {520, 190}, [menu] { menu->OnClickStart(); }, "txt_play");
  plat::Button* shop = F::Button("BtnShop", safe, "icon_shop", F::kBottomLeft, {130, kMenuSideY}, {170, 170},
                                 [menu] { menu->OnClickShopBtn(); });
  // The caption is a child of the button, so its offset counts from the button's centre: 720 - 830
  // = -110. It therefore moves along with the button.
  F::Label("Caption", shop->transform(), "txt_shop", F::kCenter, {0, kMenuSideCaptionY - kMenuSideY}, {280, 60}, 40)->bold = true;
  menu->skinBtn = F::Button("BtnSkin", safe, "icon_skin", F::kBottomRight, {-130, kMenuSideY}, {170, 170},
                            [menu] { menu->OnClickSkinBtn(); })
                      ->gameObject();
  F::Label("Caption", menu->skinBtn->transform(), "txt_skins", F::kCenter, {0, kMenuSideCaptionY - kMenuSideY}, {280, 60}, 40)
      ->bold = true;

  // Test devices may pick the level.
  plat::GameObject* chooser = F::Rect("ChooseLevel", safe, F::kTopLeft, {200, -300}, {300, 100}, false);
  for (const int step : {-1, 1}) {
    plat::Button* b = F::Button(step < 0 ? "Prev" : "Next", chooser->transform(), "button_orange", F::kCenter,
                                {90.0f * float(step), 0}, {100, 90}, [menu, step] {
      // The handler reads the current level at each tap, so repeated taps keep stepping. The label
      // is then read back from the data instead of being computed, and so shows the level that is
      // in force after ChooseLevel. Without a DataController the tap does nothing.
      if (DataController::Instance) menu->ChooseLevel(std::to_string(DataController::Instance->currentLevel + step));
      if (menu->levelText && DataController::Instance) menu->levelText->text = std::to_string(DataController::Instance->currentLevel);
    });
    F::Text("Text", b->transform(), step < 0 ? "-" : "+", F::kCenter, {0, 6}, {86, 72}, 36)->bold = true;
  }
  menu->chooseLevel = chooser;

  // The skin lesson leads the player through the skin pop-up: it draws above the pop-ups.
  menu->popUpInit = F::Stretch("PopUpInit", safe)->transform();
  menu->tutorialInit = F::Stretch("TutorialInit", safe)->transform();
}

void Scenes::BuildGamePlayScreen() {
  plat::GameObject* back = F::Canvas("BackgroundCanvas", false);
  // Behind the level's sprites.
  auto* backCanvas = back->GetComponent<plat::Canvas>();
  // An overlay canvas would draw on top of the world whatever its sorting order. Rendered through
  // the camera, the backdrop sorts together with the level's sprites, and only then does its low
  // order have an effect.
  backCanvas->SetRenderMode(plat::Canvas::RenderMode::ScreenSpaceCamera);
  backCanvas->sortingOrder = kBackdropOrder;
  auto* bg = back->AddComponent<BackGroundManager>();
  bg->listBackgrounds = {"bg_0", "bg_1", "bg_2"};
  bg->imageBackground = F::Image("Background", back->transform(), "bg_0", F::kCenter, {0, 0}, {1080, 1920});

  plat::GameObject* canvas = F::Canvas("GamePlayCanvas");
  plat::Transform* safe = F::SafeAreaOf(canvas);
  auto* screen = canvas->AddComponent<GamePlayUIController>();
  screen->anim = canvas->AddComponent<plat::Animator>("ui_screens");
  screen->skinPopUp = Panels::SkinPopUp();

  plat::GameObject* machineObject = F::Stretch("UIStateMachine", safe);
  auto* machine = machineObject->AddComponent<plat::StateMachine>();
  // The same text as the name of the child object created below; rename them together. The play,
  // win and lose screens are siblings under this machine.
  machine->defaultState = "PlayState";
  screen->uIStateMachine = machine;

  // Playing: the top bar and the level's buttons.
  plat::GameObject* play = F::Stretch("PlayState", machineObject->transform());
  play->AddComponent<CommonState>();
  F::Button("BtnHome", play->transform(), "icon_home", F::kTopLeft, {100, -90}, {130, 130},
            [screen] { screen->OnClickGotoMenu(true); });
  F::Button("BtnReplay", play->transform(), "icon_replay", F::kTopLeft, {250, -90}, {130, 130},
            [screen] { screen->OnClickReplayWhenPlay(); });
  F::Button("BtnSetting", play->transform(), "icon_settings", F::kTopLeft, {400, -90}, {130, 130}, [screen] {
    // The settings panel is built further down, so the field is read at the tap, not captured now.
    if (screen->setting) screen->setting->SetActive(true);
  });
  CoinCounter(play->transform(), F::kTopRight, {-220, -90}, false);
  plat::Image* mission = F::Image("Mission", play->transform(), "ribbon", F::kTop, {0, -240}, {820, 130});
  screen->missionImage = F::Image("MissionIcon", mission->transform(), "", F::kCenter, {-330, 0}, {110, 110});
  screen->missionText = F::Text("MissionText", mission->transform(), "", F::kCenter, {50, 0}, {680, 110}, 48);
  // Level buttons stay in the top band, under the bar and the ribbon: the towers fill the lower
  // screen and the banner ads cover its bottom.
  plat::Button* skip = F::Button("BtnSkip", play->transform(), "button_purple", F::kTopRight, {-170, -395}, {280, 120},
                             [screen] { screen->OnClickSkipLevelByAds(); }, "txt_skip");
  F::LeadingIcon(skip, "icon_ad", 56);
  screen->skinBtn = F::Button("BtnSkin", play->transform(), "icon_skin", F::kTopLeft, {100, -395}, {130, 130},
                              [screen] { screen->OnClickSkinBtn(); })
                        ->gameObject();

  // Won: the default form and the skin gift.
  plat::GameObject* winObject = F::Stretch("WinState", machineObject->transform());
  auto* win = winObject->AddComponent<WinState>();
  win->coinTemplate = Panels::Coin();
  plat::Transform* winSheet = F::PopupSheet(winObject, "txt_level_complete", {900, 1150})->transform();
  // Only the sheet is raised. The native ad hangs on winObject itself, so it keeps its distance
  // from the bottom of the screen when the lift changes.
  winSheet->gameObject()->GetComponent<plat::RectTransform>()->anchoredPosition = {0, kPanelLift};
  win->coinArea = F::Image("CoinArea", winSheet, "counter", F::kTop, {0, -212}, {340, 110})->gameObject();  // clear of the stars
  F::Image("CoinIcon", win->coinArea->transform(), "coin", F::kCenter, {-130, 0}, {100, 100});
  win->coinText = F::Text("CoinText", win->coinArea->transform(), "0", F::kCenter, {20, 0}, {200, 100}, 56);
  // What the level pays, beside the counter that counts it in.
  win->earnText = F::Text("EarnText", win->coinArea->transform(), "", F::kCenter, {265, 0}, {170, 90}, 56);
  win->earnText->bold = true;
  win->earnText->color = plat::Color::Hex(0xffe14d);
  win->earnText->gameObject()->SetActive(false);
  win->coinEnd = win->coinArea->transform();
  // An empty rect that draws nothing and only marks a spot, the centre of the sheet. Together with
  // coinEnd, the counter, it gives WinState two positions to work with.
  win->coinStart = F::Rect("CoinStart", winSheet, F::kCenter, {0, 0}, {10, 10})->transform();
  // Default and SkinGift are two contents of one sheet with the same size, so buttons with equal
  // offsets land on the same places in both. The coin counter belongs to the sheet itself and is
  // shared by them.
  win->defaultState = F::Rect("Default", winSheet, F::kCenter, {0, 0}, {900, 1150});
  F::Image("Stars", win->defaultState->transform(), "stars", F::kCenter, {0, 170}, {600, 240});
  win->levelText = F::Text("LevelText", win->defaultState->transform(), "", F::kCenter, {0, 0}, {700, 100}, 64);
  plat::Button* x5 = F::Button("BtnX5", win->defaultState->transform(), "button_purple", F::kBottom, {0, 330}, {560, 150},
                           [screen] { screen->OnClickX5CoinNextLevelByAds(); }, "txt_x5_coins");
  F::LeadingIcon(x5, "icon_ad", 70);
  // The caption says what x5 means in coins.
  if (plat::Transform* caption = x5->transform()->Find("Text"))
    plat::LocalizedText::Bind(caption->gameObject()->GetComponent<plat::Text>(), "txt_x5_coins",
                              std::to_string(WinState::kWinCoins * 5));
  F::Button("BtnNext", win->defaultState->transform(), "button_green", F::kBottom, {0, 150}, {420, 130},
            [screen] { screen->OnClickNextLevel(0); }, "txt_next");
  win->skinState = F::Rect("SkinGift", winSheet, F::kCenter, {0, 0}, {900, 1150}, false);
  win->unlockSkinFx = F::Image("UnlockFx", win->skinState->transform(), "rays", F::kCenter, {0, 40}, {560, 560})->gameObject();
  win->unlockSkinFx->SetActive(false);
  win->iconSkin = F::Image("IconSkin", win->skinState->transform(), "skin_0", F::kCenter, {0, 40}, {320, 320});
  // The badge names the gift, between the coin counter and the skin.
  win->newSkinImage = F::Image("NewSkin", win->skinState->transform(), "badge_new", F::kCenter, {0, 252}, {380, 100})->gameObject();
  F::Label("Text", win->newSkinImage->transform(), "txt_new_skin", F::kCenter, {0, 4}, {300, 80}, 46)->bold = true;
  plat::Button* claim = F::Button("BtnClaim", win->skinState->transform(), "button_purple", F::kBottom, {0, 330}, {500, 150},
                                  [win] { win->OnClickClaimSkin(); }, "txt_claim");
  F::LeadingIcon(claim, "icon_ad", 70);  // the gift costs a rewarded ad
  win->claimBtn = claim->gameObject();
  // Declining the gift calls the same handler with the same argument as the Next button, so both
  // ways out of a won level continue alike.
  win->continueBtn = F::Button("BtnContinue", win->skinState->transform(), "button_green", F::kBottom, {0, 150},
                               {420, 130}, [screen] { screen->OnClickNextLevel(0); }, "txt_no_thanks")
                         ->gameObject();
  win->nativeAds = NativeAdsArea(winObject->transform());

  // Lost.
  plat::GameObject* loseObject = F::Stretch("LoseState", machineObject->transform());
  auto* lose = loseObject->AddComponent<LoseState>();
  plat::Transform* loseSheet = F::PopupSheet(loseObject, "txt_level_failed", {900, 1050})->transform();
  loseSheet->gameObject()->GetComponent<plat::RectTransform>()->anchoredPosition = {0, kPanelLift};
  F::Image("Broken", loseSheet, "icon_broken", F::kCenter, {0, 205}, {290, 290});
  lose->levelText = F::Text("LevelText", loseSheet, "", F::kCenter, {0, 5}, {700, 100}, 64);
  // The three buttons are stacked tightly from the sheet's bottom: this one covers 330 to 470,
  // Skip 185 to 315 and Home 55 to 165. The gaps are 15 and 20, so a taller button means moving
  // its neighbours.
  F::Button("BtnReplay", loseSheet, "button_green", F::kBottom, {0, 400}, {480, 140}, [screen] { screen->OnClickReplayWhenLose(); },
            "txt_replay");
  plat::Button* skipLose = F::Button("BtnSkip", loseSheet, "button_purple", F::kBottom, {0, 250}, {480, 130},
                                 [screen] { screen->OnClickSkipLevelByAds(); }, "txt_skip");
  F::LeadingIcon(skipLose, "icon_ad", 70);
  // Home is a full button with its caption, under the two ways on.
  plat::Button* home = F::Button("BtnHome", loseSheet, "button_orange", F::kBottom, {0, 110}, {400, 110},
                                 [screen] { screen->OnClickGotoMenu(false); }, "txt_home");
  F::LeadingIcon(home, "icon_home", 76);
  lose->nativeAds = NativeAdsArea(loseObject->transform());
  // Both end screens are hidden once they are fully built, which leaves PlayState as the active
  // one, in line with the machine's defaultState.
  winObject->SetActive(false);
  loseObject->SetActive(false);

  // The in-level settings.
  plat::GameObject* setting = F::Stretch("Setting", safe);
  plat::Transform* sheet = F::PopupSheet(setting, "txt_settings", {820, 700})->transform();
  F::Label("MusicLabel", sheet, "txt_music", F::kCenter, {-170, 100}, {360, 110}, 60);
  plat::Button* music = F::Button("BtnMusic", sheet, "", F::kCenter, {200, 100}, {260, 120}, [screen] { screen->OnClickMusicBtn(); });
  // The two pictures have the same place and size, and Off, as the later sibling, draws over On
  // while both are active. The controller gets both objects so that it can switch between them.
  screen->btnMusicOn = F::Image("On", music->transform(), "toggle_on", F::kCenter, {0, 0}, {260, 120})->gameObject();
  screen->btnMusicOff = F::Image("Off", music->transform(), "toggle_off", F::kCenter, {0, 0}, {260, 120})->gameObject();
  F::Label("SoundLabel", sheet, "txt_sound", F::kCenter, {-170, -60}, {360, 110}, 60);
  plat::Button* sound = F::Button("BtnSound", sheet, "", F::kCenter, {200, -60}, {260, 120}, [screen] { screen->OnClickSoundBtn(); });
  screen->btnSoundOn = F::Image("On", sound->transform(), "toggle_on", F::kCenter, {0, 0}, {260, 120})->gameObject();
  screen->btnSoundOff = F::Image("Off", sound->transform(), "toggle_off", F::kCenter, {0, 0}, {260, 120})->gameObject();
  F::Button("BtnClose", sheet, "button_close", F::kTopRight, {-30, -30}, {120, 120}, [screen] { screen->OnClickCloseSetting(); });
  setting->SetActive(false);
  screen->setting = setting;

  // The key slot in the top band, between the skin button and Skip: a cage key flies into it
  // and waits there until the hero reaches the cage.
  plat::GameObject* keySlot = F::Image(KeyObject::kKeySlotName, play->transform(), "button_round_gray", F::kTop, {0, -395},
                                       {130, 130}, {1, 1, 1, 0.55f})->gameObject();
  screen->keySlot = keySlot->transform();
  // The key and the coin burst are children of the safe area, not of PlayState, so they draw above
  // the states and the settings and don't vanish when the state changes. Both start hidden.
  screen->keyObject = F::Image("Key", safe, "key", F::kCenter, {0, 0}, {110, 110})->gameObject();
  screen->keyObject->SetActive(false);
  screen->coinFx = F::Image("CoinFx", safe, "coin_burst", F::kCenter, {0, 0}, {600, 600})->gameObject();
  screen->coinFx->SetActive(false);
}

// A bare cover with no controller: SceneController loads it on top of the old scene and unloads it
// after the next one is active. Its sorting order keeps it above a screen that is still being
// built with a lower order.
void Scenes::BuildLoading() {
  plat::GameObject* canvas = F::Canvas("LoadingCanvas");
  canvas->GetComponent<plat::Canvas>()->sortingOrder = kCoverOrder;
  F::Image("Background", canvas->transform(), "bg_splash", F::kCenter, {0, 0}, {1080, 1920})->transform()->SetAsFirstSibling();
  F::Label("LoadingText", F::SafeAreaOf(canvas), "txt_loading", F::kCenter, {0, 0}, {700, 120}, 72);
}

}  // namespace game
