/*
 * Launches a staggered stream of coins, each the child of its own temporary spline object. The
 * spline gets its two anchors and random bends first, then a tween carries the coin along it. On
 * landing, the tween plays the collect sound and destroys the spline object, taking the coin with
 * it.
 */
#include "game/ui/CoinFlight.h"

#include "game/ui/AudioManager.h"
#include "platform/anim/Spline.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Transform.h"
#include "platform/render/RectTransform.h"
#include "platform/system/Random.h"

namespace game {

void CoinFlight::Spawn(plat::Transform* parent, const plat::Template& coinTemplate, plat::Vector3 from,
                       plat::Vector3 to, int count) {
  for (int i = 0; i < count; ++i) {
    plat::GameObject* splineObject = plat::GameObject::Create("spline", parent);
    splineObject->transform()->localScale = {1, 1, 1};
    auto* spline = splineObject->AddComponent<plat::Spline>();
    const int handles[2] = {plat::Random::Range(0, 1000), plat::Random::Range(0, 1000)};
    // Without a template no coin appears, and the spline object just made is removed again.
    if (!coinTemplate) {
      plat::Destroy(splineObject);
      continue;
    }
    plat::GameObject* coin = plat::Instantiate(coinTemplate, splineObject->transform());
    // The path runs between the world positions that draw the coin on the two points.
    const plat::Vector3 start = plat::RectTransform::WorldPositionDrawnAt(coin->transform(), from);
    spline->AddAnchor(start);
    spline->AddAnchor(plat::RectTransform::WorldPositionDrawnAt(coin->transform(), to));
    // Only the x of each incoming handle is random, which gives each coin its own curve between
    // the same end points.
    for (int a = 0; a < 2; ++a) spline->SetHandleIn(a, {float(handles[a]), 0, 0});
    coin->transform()->SetPosition(start + plat::Vector3{0, 0, -0.1f});
    coin->transform()->localRotationZ = 0;
    // The callback runs much later, when the parent screen may already have taken the object down,
    // so it holds a checked reference instead of a raw pointer.
    plat::Ref<plat::GameObject> owner(splineObject);
    // Coin 3 leaves at 0.3 s, flies for 1.3 s and lands at 1.6 s, so landings come 0.2 s apart.
    plat::Tween::Path(coin->transform(), spline, 1.0 + 0.1 * i)
        .SetDelay(0.1 * i)
        .SetEase(plat::Ease::StrongInOut)
        .OnComplete([owner] {
          if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->sfx_collect_coins, TypeAudio::system, false);
          if (plat::GameObject* g = owner.get()) plat::Destroy(g);
        });
  }
}

}  // namespace game
