/*
 * Moves the background a little each frame, scaling every step by the frame time so that the pace
 * does not depend on the frame rate.
 */
#include "game/play/Scenery.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace game {

void Cloud::Update() {
  plat::Transform* t = transform();
  t->SetPosition(t->position() + plat::Vector3(speed * plat::Time::deltaTime(), 0, 0));
  plat::Vector3 local = t->localPosition;
  // Checking the direction too lets a cloud that starts beyond the edge drift into view instead of
  // jumping across.
  if (local.x > kWrapX && speed > 0)
    local.x = -kWrapX;
  else if (local.x < -kWrapX && speed < 0)
    local.x = kWrapX;
  t->localPosition = local;
}

// Rotating about (0, 0, -1) is a negative turn about z.
void Rotate::Update() { transform()->localRotationZ -= kDegreesPerSecond * plat::Time::deltaTime(); }

}  // namespace game
