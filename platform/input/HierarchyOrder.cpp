/*
 * Decides which of two objects is drawn above the other by comparing their index paths from the
 * scene down to the object.
 */
#include "platform/input/HierarchyOrder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace plat {
namespace {
int RootIndex(const GameObject* root) {
  if (!root->scene()) return 0;
  auto roots = root->scene()->GetRootGameObjects();
  // A root missing from the list gets the list's size, so it sorts after the listed ones.
  return int(std::find(roots.begin(), roots.end(), root) - roots.begin());
}

std::vector<int> PathOf(const GameObject* g) {
  std::vector<int> path;
  const Transform* t = g->transform();
  for (; t->parent(); t = t->parent()) path.push_back(t->GetSiblingIndex());
  path.push_back(RootIndex(t->gameObject()));
  // Pushed last to come first after the reverse, so the scene outweighs the root index and that
  // the sibling indices: {1, 0, 2} is the third child of the first root in the scene with handle
  // 1.
  path.push_back(g->scene() ? g->scene()->handle() : 0);
  std::reverse(path.begin(), path.end());
  return path;
}
}  // namespace

bool HierarchyOrder::Above(const GameObject* a, const GameObject* b) {
  if (a == b) return false;
  // Lexicographic: a longer path with the same prefix is a descendant, so drawn above.
  return PathOf(b) < PathOf(a);
}

}  // namespace plat
