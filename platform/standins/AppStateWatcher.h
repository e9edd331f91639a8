#pragma once
// Turns the engine's pause notifications into app-state events of the mobile-ads stand-in.
#include "platform/engine/Component.h"

namespace plat {

class AppStateWatcher : public Component {
 public:
  void OnApplicationPause(bool paused) override;
};

}  // namespace plat
