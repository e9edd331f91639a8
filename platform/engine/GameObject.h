#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/Transform.h"

namespace plat {

class Scene;

// A scene object. Owned by the engine; user code holds raw pointers within a frame and
// Ref<GameObject> across frames.
class GameObject {
 public:
  // Into the active scene (or under parent, taking its scene). Active by default.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool isDestroying() const { return destroying_; }  // Destroy called; gone at the end of the frame
  Scene* scene() const { return scene_; }

  template <class T, class... A> T* AddComponent(A&&... args);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  int componentCount() const { return int(components_.size()); }
  Component* GetComponentAt(int i) const;

  // Active objects of every loaded scene; "a/b" paths start at a root object.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  template <class T> static T* FindObjectOfType(bool includeInactive = false);
  template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  RoutineRunner& routines() { return runner_; }
  std::weak_ptr<const bool> lifeToken() const { return life_; }

  // Visits this object and its descendants (depth first, sibling order) until f returns false.
  template <class F> bool VisitHierarchy(bool includeInactive, F&& f) const;

  ~GameObject();

 private:
  friend class ObjectRegistry;
  friend class Transform;
  friend class Component;
  friend class Scene;
  explicit GameObject(std::string n);
  Component* Attach(std::unique_ptr<Component> c);
  static const std::vector<Component*>& AllComponents();
  void ComponentsChanged() { lookups_.clear(); }

  // GetComponent answers (null ones too) by type: a dynamic_cast over every component is the
  // dearest thing in a frame, and the list changes only on AddComponent and Destroy.
  struct Lookup {
    const std::type_info* type;
    void* found;
  };

  Transform transform_{this};
  RoutineRunner runner_{this};
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  std::shared_ptr<const bool> life_;
  Scene* scene_ = nullptr;
  size_t index_ = 0;  // slot in the engine's object table
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool dying_ = false;     // inside the end-of-frame destroy pass
  bool persistent_ = false;
  bool inBuild_ = false;   // listed for awakening at the end of the current build
};

// Deferred to the end of the frame (or, with a delay, to the end of the first frame
// whose game time reaches it). The object's subtree goes with it.
void Destroy(GameObject* obj, float delaySeconds = 0);
void Destroy(Component* c);
// Moves the object's root (and so the whole tree) to the persistent scene that
// survives LoadScene(Single).
void DontDestroyOnLoad(GameObject* obj);

// A factory that builds an object tree; Instantiate calls it, parents the result and
// then runs Awake/OnEnable of the whole new tree (parents before children).
using Template = std::function<GameObject*(Transform* parent)>;
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);

// ---- template members ----

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = c.get();
  raw->phases_ = Component::PhasesOf<T>();
  Attach(std::move(c));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  const std::type_info* type = &typeid(T);
  for (const Lookup& l : lookups_)
    if (l.type == type) return static_cast<T*>(l.found);
  T* found = nullptr;
  for (auto& c : components_)
    if ((found = dynamic_cast<T*>(c.get())) != nullptr) break;
  lookups_.push_back({type, found});
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class F>
bool GameObject::VisitHierarchy(bool includeInactive, F&& f) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!f(const_cast<GameObject*>(this))) return false;
  for (Transform* child : transform_.children_)
    if (!child->gameObject()->VisitHierarchy(includeInactive, f)) return false;
  return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitHierarchy(includeInactive, [&](GameObject* g) { return (found = g->GetComponent<T>()) == nullptr; });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitHierarchy(includeInactive, [&](GameObject* g) {
    for (auto& c : g->components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  for (Component* c : AllComponents()) {
    if (c->isDestroying() || (!includeInactive && !c->gameObject()->activeInHierarchy())) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Component* c : AllComponents()) {
    if (c->isDestroying() || (!includeInactive && !c->gameObject()->activeInHierarchy())) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace plat
