#pragma once
// Keeps a coin counter in step with the balance, counting up or down on every coin change.
#include "game/play/IMessageHandle.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace plat {
class GameObject;
}

namespace plat {
class Text;
}  // namespace plat

namespace game {


class CoinListener : public plat::Component, public IMessageHandle {
 public:
  static constexpr float kSubscribeDelay = 0.25f;
  static constexpr double kCountDelay = 0.8, kCountSeconds = 0.5;

  plat::Text* coinText = nullptr;
  plat::GameObject* plusIcon = nullptr;
  plat::Tween CoinTweentext;

  void Handle(const Message& message) override;
  void OnClickOpenShop();

  void OnEnable() override;
  void OnDestroy() override;

 private:
  plat::Routine StartUp();
  bool started_ = false;
  bool subscribed_ = false;
};

}  // namespace game
