#include "game/play/Rotate.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace game {

// Rotating about (0, 0, -1) is a negative turn about z.
void Rotate::Update() { transform()->localRotationZ -= kDegreesPerSecond * plat::Time::deltaTime(); }

}  // namespace game
