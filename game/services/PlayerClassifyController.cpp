/*
 * Claims the shared instance of the classification holder on waking.
 */
#include "game/services/PlayerClassifyController.h"

#include "platform/engine/GameObject.h"

namespace game {

void PlayerClassifyController::Awake() {
  ClaimInstance(true);
}

}  // namespace game
