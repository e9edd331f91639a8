#include "sdk/core/ORQEventHandler.h"

namespace orq {

ORQEventHandler& ORQEventHandler::GetInstance() {
  // Never destroyed: no work at exit.
  static ORQEventHandler* instance = new ORQEventHandler();
  return *instance;
}

}  // namespace orq
