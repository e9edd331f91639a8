#pragma once
// A placeholder panel that only says "Comming Soon".
#include "platform/engine/Component.h"

namespace game {

class SkinCanvasController : public plat::Component {
 public:
  void OnEnable() override;

 private:
  bool started_ = false;
};

}  // namespace game
