#pragma once
#include <string>

#include "sdk/core/ORQEvent.h"

namespace orq {

// Process-wide subscription lists for the game. The SDK raises the events of
// its component, not these.
class ORQEventHandler {
 public:
  static ORQEventHandler& GetInstance();

  ORQEvent<> OnLoginSuccess;
  ORQEvent<const std::string&> OnMaintain;
};

}  // namespace orq
