/*
 * Gives handlers that do not override it the event system's drag threshold.
 */
#include "platform/ui/UiPointerHandler.h"

#include "platform/ui/UiEventSystem.h"

namespace plat {

float UiPointerHandler::DragThreshold() const { return UiEventSystem::kDragThreshold; }

}  // namespace plat
