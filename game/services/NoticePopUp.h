#pragma once
// The look of the notice pop-up: a dimmed screen, a rounded panel with the notice's text and
// an OK button; it scales and fades in when it appears and out when OK is pressed (within the
// Notification's close delay). Template() is the asset handed to NotificationController.
// The notice is modal (the level beneath takes no presses) and belongs to the moment it was
// raised: the end of the round or a change of scene dismisses it like OK.
#include "game/play/IMessageHandle.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace plat {
class Button;
class CanvasGroup;
class Text;
}  // namespace plat

namespace game {

class Notification;

class NoticePopUp : public plat::Component, public IMessageHandle {
 public:
  static constexpr float kInSeconds = 0.25f;
  static constexpr int kFallbackSortingOrder = 20000;  // when placed outside any canvas

  static plat::Template Template();

  Notification* notice = nullptr;
  plat::Text* label = nullptr;
  plat::Button* okButton = nullptr;
  plat::CanvasGroup* group = nullptr;
  plat::Transform* panel = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Handle(const Message& message) override;  // OnGameWin, OnGameLose
  void OnClickOk();  // the OK button: the notice's own close, with the fade-out

 private:
  bool closing_ = false;
  bool subscribed_ = false;
  int sceneHandle_ = -1;  // the active scene when the notice appeared
};

}  // namespace game
