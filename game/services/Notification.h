#pragma once
// The in-game notice pop-up: a text and an OK button.
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace game {

class Notification : public plat::Component {
 public:
  static constexpr float CLOSE_DELAY = 0.1f;

  std::string description;
  std::function<void()> OnCLickOkAction;

  void DisplayNotificaton(const std::string& des);
  void OnClickOk();  // bound to the OK button
};

}  // namespace game
