/*
 * Looks each frame for the highest active floor among the roof's siblings and sets the roof on it.
 */
#include "game/play/TowerRoof.h"

#include "game/play/BlockObject.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void TowerRoof::LateUpdate() {
  plat::Transform* tower = transform()->parent();
  if (tower == nullptr) return;
  bool any = false;
  float top = 0;
  for (int i = 0; i < tower->childCount(); ++i) {
    plat::GameObject* child = tower->GetChild(i)->gameObject();
    if (!child->activeSelf() || child->GetComponent<BlockObject>() == nullptr) continue;
    const float y = child->transform()->localPosition.y;
    // The first floor found is taken whatever its y, since a negative one would lose to the
    // initial 0.
    if (!any || y > top) top = y;
    any = true;
  }
  auto* roof = GetComponent<plat::SpriteRenderer>();
  if (roof == nullptr) return;
  if (!any) {
    // Clearing alpha leaves the component enabled, so the roof can return with the next floor.
    roof->color.a = 0;
    return;
  }
  roof->color.a = 1;
  // For a top floor at y = 0 and a roof 100 high: 147 + 50 - 20 = 177.
  transform()->localPosition.y = top + floorHeight * 0.5f + roof->size.y * 0.5f - overlap;
}

}  // namespace game
