#pragma once
// An enemy: strikes back with its "atk" animation and dies with "die".
#include <string>

#include "game/play/BaseObject.h"

namespace game {

class BaseEnemy : public BaseObject {
 public:
  static constexpr float kBackToIdle = 2.0f;

  std::string enemyAtk, enemyDie;  // sound clips, may be empty
  bool isDie = false;
  std::string materialText;        // the label's font material, may be empty

  void Start() override;
  void OnAttack() override;
  void OnDie() override;
};

}  // namespace game
