#pragma once
// A picture on the level's canvas; disabling the component hides it.
#include <string>

#include "platform/engine/Component.h"

namespace game {

class SpriteImage : public plat::Component {
 public:
  std::string sprite;
};

}  // namespace game
