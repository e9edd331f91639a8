/*
 * An element registers its own address with UiRaycast while enabled and unregisters it on disable.
 */
#include "platform/input/UiRaycastTarget.h"

#include "platform/input/UiRaycast.h"

namespace plat {

void UiRaycastTarget::OnEnable() { UiRaycast::Register(this); }
void UiRaycastTarget::OnDisable() { UiRaycast::Unregister(this); }

}  // namespace plat
