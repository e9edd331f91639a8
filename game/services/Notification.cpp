/*
 * Holds a notice's text; on OK it runs the optional action first, then schedules its object's
 * destruction after CLOSE_DELAY.
 */
#include "game/services/Notification.h"

#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"

namespace game {

void Notification::DisplayNotificaton(const std::string& des) {
  plat::Log::Info("Hiện thị thông báo : " + des);
  description = des;
}

void Notification::OnClickOk() {
  if (OnCLickOkAction) OnCLickOkAction();
  plat::Destroy(gameObject(), CLOSE_DELAY);
}

}  // namespace game
