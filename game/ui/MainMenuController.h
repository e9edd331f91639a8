#pragma once
// Runs the main menu: the level to play, the reveal once the scene has loaded, the menu hero's
// skin, the panels, the skin lesson at level 10 and the start of a level.
#include <string>

#include "game/play/IMainMenuScreen.h"
#include "game/play/IMessageHandle.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vector3.h"

namespace plat {
class Animator;
class SkeletonAnimation;
}  // namespace plat

namespace plat {
class Text;
}  // namespace plat

namespace game {


class MainMenuController : public plat::Component, public IMessageHandle, public IMainMenuScreen {
 public:
  static constexpr int kSkinLessonLevel = 10;
  static constexpr int kMaxFlyingCoins = 5;

  plat::Template SettingPopUp, ShopPopUp, SkinPopUp;
  plat::Template coinTemplate;
  plat::GameObject* skinBtn = nullptr;
  plat::Animator* anim = nullptr;
  plat::Transform* tfCoin = nullptr;
  plat::Text* levelText = nullptr;
  plat::GameObject* levelDisplay = nullptr;
  plat::Transform* popUpInit = nullptr;
  plat::Transform* tutorialInit = nullptr;
  plat::Template tutorialSkin;
  plat::SkeletonAnimation* saPlayer = nullptr;
  plat::GameObject* chooseLevel = nullptr;

  void Handle(const Message& message) override;
  void ChangeSkin();
  void OnMenuAppearDone();
  void OnClickStart();
  void ChooseLevel(const std::string& level);
  void OnClickSettingBtn();
  void OnClickShopBtn();
  void OnClickSkinBtn() override;
  // Points are canvas positions (plat::RectTransform::CanvasPosition), so coins start and land
  // where the elements are drawn.
  void SpawnEarnGoldEffect(plat::Vector3 spawnPos, int amount);
  void SpawnEarnGoldEffect(plat::Vector3 spawnPos, plat::Vector3 desPos, int amount);
  void PlayerOut();

  void OnEnable() override;
  void OnDisable() override;

 private:
  plat::Routine StartLevel();
  void ShowLevel();  // levelText = currentLevel
  plat::GameObject* Open(const plat::Template& panel);
  bool started_ = false;
  bool subscribed_ = false;
};

}  // namespace game
