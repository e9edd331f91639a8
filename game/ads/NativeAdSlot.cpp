/*
 * Switches a slot's object on or off; a slot without an object ignores the switch and counts as
 * inactive.
 */
#include "game/ads/NativeAdSlot.h"

#include "platform/engine/GameObject.h"

namespace game {

void NativeAdSlot::SetActive(bool active) const {
  if (gameObject != nullptr) gameObject->SetActive(active);
}

bool NativeAdSlot::IsActive() const { return gameObject != nullptr && gameObject->activeSelf(); }

}  // namespace game
