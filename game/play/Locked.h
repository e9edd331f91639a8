#pragma once
// Marker on every floor (enabled while it is locked) and on the caged target; keys look for it.
#include "platform/engine/Component.h"

namespace game {

class Locked : public plat::Component {};

}  // namespace game
