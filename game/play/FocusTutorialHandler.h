#pragma once
// Puts the tutorial's hand and mask onto a named scene object.
#include <string>

#include "platform/engine/Component.h"

namespace game {

class FocusTutorialHandler : public plat::Component {
 public:
  plat::GameObject* hand = nullptr;
  plat::GameObject* mask = nullptr;

  void FindObjectByName(std::string name);

 private:
  plat::Routine FindAfter(std::string name, float delay);
};

}  // namespace game
