/*
 * Finds or counts a scene's parentless objects by scanning the engine-wide object list, since a
 * Scene keeps none of its own, and leaves out those flagged dying_.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace plat {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& g : Engine::Get().registry().objects_)
    if (g->scene_ == this && !g->transform()->parent() && !g->dying_) out.push_back(g.get());
  return out;
}

int Scene::rootCount() const {
  int n = 0;
  for (auto& g : Engine::Get().registry().objects_)
    if (g->scene_ == this && !g->transform()->parent() && !g->dying_) ++n;
  return n;
}

}  // namespace plat
