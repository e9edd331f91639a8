#pragma once
// Fades and locks a whole subtree: alpha multiplies down the tree, interactable and
// blocksRaycasts switch off widgets and hits below.
#include "platform/engine/Component.h"

namespace plat {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined values for an object (enabled groups on it and its ancestors).
  static float AlphaOf(const GameObject* g);
  static bool InteractableOf(const GameObject* g);
  static bool BlocksRaycastsOf(const GameObject* g);
};

}  // namespace plat
