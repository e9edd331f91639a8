#pragma once
// Lifts the hero over every tower (their floors, roofs, flags and numbers) while it is dragged
// or flies to a floor, so the player sees it exactly while choosing where it goes.
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace plat {
class SpriteRenderer;
}  // namespace plat

namespace game {

class HeroDrawOrder : public plat::Component {
 public:
  bool lifted() const { return lifted_; }
  void LateUpdate() override;

 private:
  void Lift();
  void PutBack();

  bool lifted_ = false;
  std::vector<std::pair<plat::Ref<plat::SpriteRenderer>, int>> saved_;
  int savedLabelOrder_ = 0;
};

}  // namespace game
