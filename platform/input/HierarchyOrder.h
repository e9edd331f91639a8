#pragma once
// Draw order of scene objects the way a canvas draws them: scenes in load order, then depth
// first in sibling order; an object is drawn before (below) its children.
namespace plat {

class GameObject;

class HierarchyOrder {
 public:
  // True when a is drawn above b.
  static bool Above(const GameObject* a, const GameObject* b);
};

}  // namespace plat
