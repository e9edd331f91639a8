/*
 * Drives the settings panel: an action changes the flags in DataController's gameData, then
 * redraws the icons from those flags and saves. The first enable does the one-time setup, and each
 * enable brings icons and language back in line with the stored data. Closing plays a clip, and
 * the animator's event then destroys the panel.
 */
#include "game/ui/SettingCanvas.h"

#include "game/data/DataController.h"
#include "game/ui/AudioManager.h"
#include "platform/ui/Dropdown.h"
#include "platform/render/Text.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Clipboard.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"
#include "platform/system/Settings.h"
#include "platform/system/UrlOpener.h"

namespace game {

namespace {

void Show(plat::GameObject* g, bool on) {
  if (g != nullptr) g->SetActive(on);
}

}  // namespace

void SettingCanvas::OnEnable() {
  // Repeating this setup would add a second OnCloseDone handler and reset the tap count.
  if (!started_) {
    started_ = true;
    countClickVersion = 0;
    if (textInfoDevice != nullptr) textInfoDevice->text = plat::DeviceInfo::DeviceUniqueIdentifier();
    ShowVersion();
    if (anim != nullptr) anim->AddEventHandler("OnCloseDone", [this] { plat::Destroy(gameObject()); });
  }
  ChangeSoundSprite();
  ChangeMusicSprite();
  DisplayLanguageSetting();
}

void SettingCanvas::ShowVersion() {
  if (versionText != nullptr) versionText->text = plat::Localization::Get("txt_version") + " " + plat::DeviceInfo::AppVersion();
}

void SettingCanvas::ChangeSoundSprite() {
  DataController* data = DataController::Instance;
  if (data == nullptr) return;
  Show(gSoundOff, !data->gameData.isSound);
  Show(gSoundOn, data->gameData.isSound);
  // ChangeSound relies on this save and has none of its own. OnEnable comes through here too, so
  // opening the panel also saves.
  data->SaveData();
}

void SettingCanvas::ChangeMusicSprite() {
  DataController* data = DataController::Instance;
  if (data == nullptr) return;
  Show(gMusicOff, !data->gameData.isMusic);
  Show(gMusicOn, data->gameData.isMusic);
  data->SaveData();
}

void SettingCanvas::ChangeSprite() {
  ChangeSoundSprite();
  ChangeMusicSprite();
}

void SettingCanvas::ChangeSound() {
  DataController* data = DataController::Instance;
  if (data == nullptr) return;
  data->gameData.isSound = !data->gameData.isSound;
  // The mute call takes the opposite sense: isSound false after the flip becomes mute true.
  if (AudioManager::Instance != nullptr) AudioManager::Instance->MuteSounds(!data->gameData.isSound);
  ChangeSoundSprite();
}

void SettingCanvas::ChangeMusic() {
  DataController* data = DataController::Instance;
  if (data == nullptr) return;
  data->gameData.isMusic = !data->gameData.isMusic;
  if (AudioManager::Instance != nullptr) AudioManager::Instance->MuteMusic(!data->gameData.isMusic);
  ChangeMusicSprite();
}

// Takes the dropdown's index. A value other than 0 or 1 changes neither the language nor the saved
// data.
void SettingCanvas::ChooseLanguage(int language) {
  const char* name = nullptr;
  if (language == 0) {
    plat::Log::Info("Đổi tiếng việt");
    name = "Vietnamese";
  } else if (language == 1) {
    plat::Log::Info("Change english");
    name = "English";
  }
  if (name != nullptr) {
    plat::Localization::SetLanguage(name);
    if (DataController* data = DataController::Instance) {
      data->gameData.currentLanguage = name;
      data->SaveData();
    }
  }
  // The label contains a translated word, so it has to be rebuilt after a language switch.
  ShowVersion();
}

void SettingCanvas::DisplayLanguageSetting() {
  const std::string current = DataController::Instance != nullptr ? DataController::Instance->gameData.currentLanguage : "";
  plat::Log::Info("Ngôn ngữ hiện tại " + current);
  // Showing the stored language must not count as choosing one, so no change event is raised.
  // Missing data or an unknown name selects entry 1.
  if (dropdown != nullptr) dropdown->SetValueWithoutNotify(current == "Vietnamese" ? 0 : 1);
  if (current != "Vietnamese" && current != "English") plat::Log::Info("Mặc định tiếng Anh");
}

void SettingCanvas::OnClose() {
  // Without the closing animation the panel goes at once.
  if (anim == nullptr || !anim->Play("PopUpAnimClose")) plat::Destroy(gameObject());
}

void SettingCanvas::OnClickRateUs() {
  const std::string fallback = "https://play.google.com/store/apps/details?id=" + plat::DeviceInfo::PackageIdentifier();
  // The configured link wins; the one built from the package id is used when the setting is
  // absent.
  plat::UrlOpener::OpenURL(plat::Settings::GetOr("store-url", fallback));
}

void SettingCanvas::OnClickVersion() {
  ++countClickVersion;
  // The comparison is strict: with the limit at 5, the sixth tap opens the pop-up. The count is
  // not reset, so later taps show it again.
  if (countClickVersion > kTapsForDeviceInfo) Show(infoDevicePopup, true);
}

void SettingCanvas::OnCopyDeviceInfo() { plat::Clipboard::SetText(plat::DeviceInfo::DeviceUniqueIdentifier()); }

}  // namespace game
