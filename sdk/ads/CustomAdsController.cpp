/*
 * Keeps one controller across scenes: the first to start claims the static pointer, later ones
 * destroy their own object.
 */
#include "sdk/ads/CustomAdsController.h"

#include "platform/engine/GameObject.h"

namespace orq {

CustomAdsController* CustomAdsController::instance = nullptr;

void CustomAdsController::Start() {
  ORQAdManager::Start();
  if (instance && instance != this && !instance->isDestroying()) {
    plat::Destroy(gameObject());
    return;
  }
  instance = this;
  plat::DontDestroyOnLoad(gameObject());
}

void CustomAdsController::OnDestroy() {
  // A rejected duplicate must not clear the pointer of the one in use.
  if (instance == this) instance = nullptr;
}

}  // namespace orq
