/*
 * Declares the settings panel, whose public pointers are the scene objects it updates. A pointer
 * may stay null, since the code tests each one before use. The sound, music and language choices
 * live in DataController; the panel itself keeps only the tap count and the setup flag.
 */
#pragma once
// The settings panel: sound, music, language, version taps, rate-us link, device id.
#include "platform/engine/Component.h"

namespace plat {
class Animator;
class GameObject;
}  // namespace plat

namespace plat {
class Text;
class Dropdown;
}  // namespace plat

namespace game {


class SettingCanvas : public plat::Component {
 public:
  // Taps that have no visible effect; the next one opens the device pop-up.
  static constexpr int kTapsForDeviceInfo = 5;

  plat::GameObject* gSoundOn = nullptr;
  plat::GameObject* gSoundOff = nullptr;
  plat::GameObject* gMusicOn = nullptr;
  plat::GameObject* gMusicOff = nullptr;
  plat::Dropdown* dropdown = nullptr;  // 0 Vietnamese, 1 English
  plat::Text* versionText = nullptr;
  int countClickVersion = 0;
  plat::GameObject* infoDevicePopup = nullptr;
  plat::Text* textInfoDevice = nullptr;
  plat::Animator* anim = nullptr;

  void ChangeSound();
  void ChangeMusic();
  void ChangeSprite();
  void ChangeSoundSprite();
  void ChangeMusicSprite();
  void ChooseLanguage(int language);
  void DisplayLanguageSetting();
  void OnClose();
  void OnClickRateUs();
  void OnClickVersion();
  void OnCopyDeviceInfo();
  void OnClickCheatBtn() {}
  void OnClickImmortalBtn() {}
  void OnClickAddCoin() {}
  void DisplayCheat() {}
  void DisplaySetting() {}
  void ChangeQualitySprite() {}

  void OnEnable() override;

 private:
  void ShowVersion();
  // Set by the first OnEnable so that later ones skip the setup.
  bool started_ = false;
};

}  // namespace game
