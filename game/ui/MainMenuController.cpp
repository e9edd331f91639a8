/*
 * Prepares the menu under the loading cover, reveals it when loading is done and starts the chosen
 * level. OnEnable sets the current level and subscribes; OnLoadingCompleted plays the appear clip,
 * whose end event leads to OnMenuAppearDone and possibly the skin lesson. OnClickStart plays the
 * exit and loads the gameplay scene after a delay. The level travels between scenes in
 * DataController's currentLevel, which ChooseLevel can override before the start.
 */
#include "game/ui/MainMenuController.h"

#include <algorithm>
#include <charconv>

#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/play/MessageManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/SceneController.h"
#include "game/ui/ScreenServices.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Transform.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace game {

namespace {

constexpr TeeMessageType kHandled[] = {TeeMessageType::OnLoadingCompleted, TeeMessageType::OnChangeSkin};

// Returns null both without a controller and before its data exists, so callers test once. The
// pointer is borrowed from the controller and is fetched anew for each use.
const PlayerClassifyData* Classification() {
  const PlayerClassifyController* c = PlayerClassifyController::Instance;
  return c != nullptr && c->playerClassifyData ? c->playerClassifyData.get() : nullptr;
}

}  // namespace

void MainMenuController::OnEnable() {
  if (started_) return;
  started_ = true;
  DataController* data = DataController::Instance;
  // Entering the menu selects the highest unlocked level, even if the player has just replayed an
  // earlier one. It must come before ShowLevel, which reads it.
  if (data != nullptr) data->currentLevel = data->MaxLevelUnlock();
  ShowLevel();  // right from the first drawn frame, under the loading cover too
  // Registered before the appear clip can be played from Handle, so its end event finds the
  // handler.
  if (anim != nullptr) anim->AddEventHandler("OnMenuAppearDone", [this] { OnMenuAppearDone(); });
  if (MessageManager::Instance != nullptr) {
    for (TeeMessageType t : kHandled) MessageManager::Instance->AddSubcriber(t, this);
    subscribed_ = true;
  }
  if (AudioManager* a = AudioManager::Instance) a->PlayBackgroundMusic(a->BGM_home);
  if (skinBtn != nullptr) {
    const PlayerClassifyData* c = Classification();
    // Hidden only while the lesson is still ahead: with levelUnlockTutSkin at 5, an unlocked level
    // of 4 hides the button and 5 shows it. Missing data shows it.
    const bool wait = c != nullptr && data != nullptr && c->shouldShowTutorialSkin && data->MaxLevelUnlock() < c->levelUnlockTutSkin;
    skinBtn->SetActive(!wait);
  }
  ScreenServices& s = ScreenServices::Get();
  s.CollapsibleLoadAd(true);
  // Makes the next gameplay scene count as the first again; that scene reads the flag for its own
  // banner and clears it.
  s.SetFirstInGamePlay(true);
  if (chooseLevel != nullptr) chooseLevel->SetActive(s.IsTestDevice());
}

void MainMenuController::OnDisable() {
  if (subscribed_ && MessageManager::Instance != nullptr)
    for (TeeMessageType t : kHandled) MessageManager::Instance->RemoveSubcriber(t, this);
  subscribed_ = false;
  ScreenServices::Get().CollapsibleDestroyBannerView();
}

void MainMenuController::Handle(const Message& message) {
  if (message.type == TeeMessageType::OnLoadingCompleted) {
    if (anim != nullptr) anim->SetEnabled(true);
    // The ribbon already shows the level; hiding it for the reveal only made it blink.
    ShowLevel();
    // Without the animation there is no end event: the reveal is done at once.
    if (anim == nullptr || !anim->Play("MainMenuAppear")) OnMenuAppearDone();
  } else if (message.type == TeeMessageType::OnChangeSkin) {
    ChangeSkin();
  }
}

void MainMenuController::ShowLevel() {
  if (levelText != nullptr && DataController::Instance != nullptr)
    levelText->text = std::to_string(DataController::Instance->currentLevel);
}

void MainMenuController::OnMenuAppearDone() {
  plat::Log::Info("Chạy anim xong");
  if (levelDisplay != nullptr) levelDisplay->SetActive(true);
  const PlayerClassifyData* c = Classification();
  const DataController* data = DataController::Instance;
  // The lesson opens only on its own level, until the done_tutorial_skin key exists, and only if
  // the classification asks for it and a template is set.
  if (data != nullptr && data->currentLevel == kSkinLessonLevel && !plat::Prefs::HasKey("done_tutorial_skin") &&
      c != nullptr && c->shouldShowTutorialSkin && tutorialSkin) {
    plat::Instantiate(tutorialSkin, tutorialInit);
  }
}

void MainMenuController::ChangeSkin() {
  DataController* data = DataController::Instance;
  if (data == nullptr || saPlayer == nullptr) return;
  auto skin = data->GetSkinById(data->gameData.currentSkin);
  // An id missing from the table, or a name missing from the skeleton, keeps the skin shown.
  if (!skin || !saPlayer->SetSkin(skin->nameSkin)) {
    plat::Log::Warning("Main menu: no skin for id " + std::to_string(data->gameData.currentSkin));
    return;
  }
  // A skeleton's slots keep the old skin's attachments after a skin change; resetting them to the
  // setup pose makes the new ones appear.
  saPlayer->SetSlotsToSetupPose();
}

void MainMenuController::OnClickStart() {
  PlayerOut();
  if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->sfx_transition, TypeAudio::system, false);
  if (anim != nullptr) anim->Play("MainMenuDisAppear");
  // The load waits 0.75 s while the hero's run of 1.5 s is still under way, so the scene changes
  // during the movement.
  StartCoroutine(StartLevel());
}

plat::Routine MainMenuController::StartLevel() {
  co_await plat::Wait(0.75f);
  if (SceneController::Instance != nullptr) SceneController::Instance->LoadScene("MainGame", true, true);
}

void MainMenuController::PlayerOut() {
  if (saPlayer == nullptr) return;
  saPlayer->SetAnimation(0, "run", true);
  plat::Transform* hero = saPlayer->transform();
  plat::Tween::Move(hero, hero->position() + plat::Vector3{10, 0, 0}, 1.5);
}

void MainMenuController::ChooseLevel(const std::string& level) {
  int value = 0;
  const char* first = level.data();
  const char* last = first + level.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole text must be a number: "12" gives 12, while "", "12a", " 5" and a value too large
  // for int leave the current level unchanged.
  if (ec != std::errc() || ptr != last || level.empty()) return;
  if (DataController::Instance != nullptr) DataController::Instance->currentLevel = value;
}

plat::GameObject* MainMenuController::Open(const plat::Template& panel) {
  if (!panel) return nullptr;
  // Panels go under popUpInit if it is set, else under the menu itself. An empty template opens
  // nothing and gives null.
  return plat::Instantiate(panel, popUpInit != nullptr ? popUpInit : transform());
}

void MainMenuController::OnClickSettingBtn() { Open(SettingPopUp); }
void MainMenuController::OnClickShopBtn() { Open(ShopPopUp); }
void MainMenuController::OnClickSkinBtn() { Open(SkinPopUp); }

void MainMenuController::SpawnEarnGoldEffect(plat::Vector3 spawnPos, int amount) {
  // The coin counter's place on the canvas is the destination; without a counter there is no
  // flight.
  if (tfCoin != nullptr) SpawnEarnGoldEffect(spawnPos, plat::RectTransform::CanvasPosition(tfCoin), amount);
}

void MainMenuController::SpawnEarnGoldEffect(plat::Vector3 spawnPos, plat::Vector3 desPos, int amount) {
  // Only the number of flying coins is limited, and a negative amount becomes 0. The player's
  // balance is not touched here.
  CoinFlight::Spawn(transform(), coinTemplate, spawnPos, desPos, std::clamp(amount, 0, kMaxFlyingCoins));
}

}  // namespace game
