/*
 * Has the live bus, if there is one, forget this handler.
 */
#include "game/play/IMessageHandle.h"

#include "game/play/MessageManager.h"

namespace game {

IMessageHandle::~IMessageHandle() {
  if (MessageManager::Instance != nullptr) MessageManager::Instance->ForgetHandle(this);
}

}  // namespace game
