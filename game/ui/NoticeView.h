#pragma once
// Shows the text of the notice pop-up's Notification in its label.
#include "platform/engine/Component.h"

namespace plat {
class Text;
}  // namespace plat

namespace game {

class Notification;

class NoticeView : public plat::Component {
 public:
  Notification* notice = nullptr;
  plat::Text* label = nullptr;

  void LateUpdate() override;
};

}  // namespace game
