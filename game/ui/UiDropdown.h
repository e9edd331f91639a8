#pragma once
// A choice among option texts; the change action runs when the player picks another one.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

class UiDropdown : public plat::Component {
 public:
  std::vector<std::string> options;
  std::function<void(int)> onValueChanged;

  int value() const { return value_; }
  // The player's pick: stores it and runs the change action when it differs.
  void Choose(int index);
  void SetValueWithoutNotify(int index) { value_ = index; }

 private:
  int value_ = 0;
};

}  // namespace game
