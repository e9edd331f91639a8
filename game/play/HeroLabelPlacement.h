#pragma once
// Keeps the hero's number clear of the numbers on its floor: when they would overlap (the hero
// stands next to an object, or fights it), the hero's number slides to the left of them, and
// back above the hero once the way is clear.
#include <string>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace plat {
class Text;
}  // namespace plat

namespace game {

class HeroLabelPlacement : public plat::Component {
 public:
  static constexpr float kGap = 12;      // canvas units between two numbers
  static constexpr float kSlideRate = 14;  // per second

  // Width of a label's drawn text in its own units (the text shrunk into its box when longer).
  float InkWidth(const plat::Text& label);

  void Start() override;
  void LateUpdate() override;

 private:
  float GoalX();

  plat::Vector3 base_;
  bool started_ = false;
  std::unordered_map<std::string, float> widths_;
};

}  // namespace game
