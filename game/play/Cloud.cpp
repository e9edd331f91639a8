/*
 * Drifts the object in world units but tests and applies the wrap in local ones.
 */
#include "game/play/Cloud.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace game {

void Cloud::Update() {
  plat::Transform* t = transform();
  t->SetPosition(t->position() + plat::Vector3(speed * plat::Time::deltaTime(), 0, 0));
  plat::Vector3 local = t->localPosition;
  // Only the edge it is heading for wraps a cloud.
  if (local.x > kWrapX && speed > 0)
    local.x = -kWrapX;
  else if (local.x < -kWrapX && speed < 0)
    local.x = kWrapX;
  t->localPosition = local;
}

}  // namespace game
