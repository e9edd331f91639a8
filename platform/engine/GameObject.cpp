/*
 * Creates, finds and destroys scene objects on top of the engine's registry, which owns them. New
 * components are registered at once, but inside Instantiate their awakening waits until the whole
 * tree stands. Destroy only files a request with the registry, so searches skip objects already
 * marked.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace plat {

GameObject::GameObject(std::string n) : name(std::move(n)), life_(std::make_shared<const bool>(true)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  ObjectRegistry& e = Engine::Get().registry();
  GameObject* g = e.NewObject(std::move(name), parent ? parent->gameObject()->scene() : e.CreationScene());
  if (parent) g->transform_.SetParent(parent, false);
  return g;
}

void GameObject::SetActive(bool on) {
  // Compares the object's own flag; whether it is active in the hierarchy also depends on its
  // parents, which RefreshActivation works out.
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  Engine::Get().registry().RefreshActivation(this);
}

Component* GameObject::GetComponentAt(int i) const {
  return i >= 0 && i < int(components_.size()) ? components_[size_t(i)].get() : nullptr;
}

// The order matters: the back pointer is set and the cached lookups, null answers included, are
// dropped before any callback can run. The raw pointer stays good when components_ grows, since
// only the unique_ptrs move.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  ComponentsChanged();
  ObjectRegistry& e = Engine::Get().registry();
  e.RegisterComponent(raw);
  if (dying_) return raw;  // added from OnDestroy: it goes with the object, silently
  if (e.building()) {
    e.NoteBuilt(this);
  } else {
    e.WakeComponent(raw);
  }
  return raw;
}

const std::vector<Component*>& GameObject::AllComponents() { return Engine::Get().components(); }

// A plain name matches at any depth, a path only from a root: "a/b/c" looks for a root named "a"
// and then for "b/c" below it. An inactive or dying match does not end the search, so a later
// object of the same name can still be found.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  ObjectRegistry& e = Engine::Get().registry();
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  for (auto& g : e.objects_) {
    if (g->destroying_ || g->name != first) continue;
    if (slash == std::string_view::npos) {
      if (g->activeInHierarchy_) return g.get();
      continue;
    }
    if (g->transform_.parent()) continue;  // paths start at a root
    Transform* t = g->transform_.Find(nameOrPath.substr(slash + 1));
    if (t && t->gameObject()->activeInHierarchy_ && !t->gameObject()->destroying_) return t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  // Nothing is indexed by tag, so the search walks the object table until the first match.
  for (auto& g : Engine::Get().registry().objects_)
    if (!g->destroying_ && g->activeInHierarchy_ && g->tag == tag) return g.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (auto& g : Engine::Get().registry().objects_)
    if (!g->destroying_ && g->activeInHierarchy_ && g->tag == tag) out.push_back(g.get());
  return out;
}

void Destroy(GameObject* obj, float delaySeconds) {
  if (obj) Engine::Get().registry().RequestDestroy(obj, delaySeconds);
}

void Destroy(Component* c) {
  if (c) Engine::Get().registry().MarkDestroy(c);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (obj) Engine::Get().registry().MakePersistent(obj);
}

// BeginBuild and EndBuild must pair up on the throwing path too, or components added later would
// still be treated as part of a build and not be woken. An empty template gives null.
GameObject* Instantiate(const Template& t, Transform* parent) {
  ObjectRegistry& e = Engine::Get().registry();
  e.BeginBuild();
  GameObject* g = nullptr;
  try {
    g = t ? t(parent) : nullptr;
    // Covers a template that ignored the parent it was given.
    if (g && parent && g->transform()->parent() != parent) g->transform()->SetParent(parent, false);
  } catch (...) {
    e.EndBuild();
    throw;
  }
  e.EndBuild();
  return g;
}

}  // namespace plat
