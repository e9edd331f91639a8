#pragma once
// Shows the text of the notice pop-up's Notification in its label.
#include "platform/engine/Component.h"

namespace game {

class Notification;
class UiText;

class NoticeView : public plat::Component {
 public:
  Notification* notice = nullptr;
  UiText* label = nullptr;

  void LateUpdate() override;
};

}  // namespace game
