#pragma once
// The handler list of a stand-in SDK's event.
#include "platform/system/Event.h"

namespace plat {

template <class... Args>
using StandinEvent = Event<Args...>;

}  // namespace plat
