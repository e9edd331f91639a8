/*
 * Sends its notice on the first enable only, and drops it when there is no message bus.
 */
#include "game/ui/SkinCanvasController.h"

#include <string>

#include "game/play/MessageManager.h"

namespace game {

void SkinCanvasController::OnEnable() {
  if (started_) return;
  started_ = true;
  if (MessageManager::Instance != nullptr)
    MessageManager::Instance->SendMessage(Message(TeeMessageType::OnNotification, {std::string("Comming Soon")}));
}

}  // namespace game
