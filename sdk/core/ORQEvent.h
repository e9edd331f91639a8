#pragma once
// The SDK's event handler lists are the platform's.
#include "platform/system/Event.h"

namespace orq {

template <class... Args>
using ORQEvent = plat::Event<Args...>;

}  // namespace orq
