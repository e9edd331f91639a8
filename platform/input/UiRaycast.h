#pragma once
// Which interface elements lie under a screen point. Elements register while enabled and
// active; hits come topmost first (HierarchyOrder).
#include <functional>
#include <vector>

#include "platform/engine/Vector2.h"

namespace plat {

class GameObject;
class UiRaycastTarget;

class UiRaycast {
 public:
  static std::vector<UiRaycastTarget*> RaycastAll(Vector2 screen);
  // True when an element whose object layer is in layerMask lies under the point.
  static bool IsPointerOverUI(Vector2 screen, int layerMask);
  static bool IsPointerOverUI(int layerMask);  // at Input::mousePosition()
  // True when the layer's bit is set in the mask.
  static bool IsInLayerMask(int layer, int layerMask) { return ((unsigned(layerMask) >> (layer & 31)) & 1u) != 0; }

  // The drawing layer installs how elements stack (overlay canvases over world ones, then
  // sort order): a higher key is hit first, equal keys fall back to hierarchy order.
  using SortKey = std::function<long long(const GameObject*)>;
  static void SetSortKey(SortKey key);

 private:
  friend class UiRaycastTarget;
  static void Register(UiRaycastTarget* t);
  static void Unregister(UiRaycastTarget* t);
};

}  // namespace plat
