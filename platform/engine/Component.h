#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace plat {

class GameObject;
class Transform;

// Base of every behaviour. Lifecycle, in the engine's order:
//   Awake      once, when added to an active object, or when its object first becomes
//              active in the hierarchy (inside Instantiate / a scene builder: after the
//              whole tree is built)
//   OnEnable   each time it becomes enabled and its object active in the hierarchy
//   Start      once, before its first Update/FixedUpdate (at the latest the next frame)
//   FixedUpdate 0..n times a frame, Update, LateUpdate
//   OnDisable  when it is disabled, its object deactivated, or before OnDestroy
//   OnDestroy  once, at the end of the frame of Destroy, if Awake ran
// Objects and components marked by Destroy get no further callbacks except
// OnDisable/OnDestroy. Exceptions thrown from callbacks are reported through
// Engine::ReportException and do not stop the frame.
class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;  // the object's name
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool isDestroying() const { return destroying_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines run on this component's object; they stop when the object is destroyed or
  // deactivated, when this component is destroyed, or on StopCoroutine/StopAllCoroutines.
  // Starting on an inactive object reports an error and returns an empty handle.
  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(RoutineHandle h);
  void StopAllCoroutines();  // the routines this component started
  bool IsRunning(RoutineHandle h) const;

  std::weak_ptr<const bool> lifeToken() const { return life_; }

 private:
  friend class GameObject;
  friend class ObjectRegistry;
  // The frame phases a class overrides: the engine calls only those (AddComponent sets them).
  enum PhaseBit : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };
  template <class T> static constexpr uint8_t PhasesOf();

  GameObject* gameObject_ = nullptr;
  uint64_t order_ = 0;  // registration order: its place in the engine's list
  uint8_t phases_ = kAllPhases;
  std::shared_ptr<const bool> life_;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool destroyed_ = false;     // OnDestroy done; memory goes at the end of the frame
};

// An override the check cannot see (private, or ambiguous) counts as one.
template <class T>
constexpr uint8_t Component::PhasesOf() {
  uint8_t m = 0;
  if constexpr (!requires { &T::FixedUpdate; }) {
    m |= kFixedUpdate;
  } else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
    m |= kFixedUpdate;
  }
  if constexpr (!requires { &T::Update; }) {
    m |= kUpdate;
  } else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
    m |= kUpdate;
  }
  if constexpr (!requires { &T::LateUpdate; }) {
    m |= kLateUpdate;
  } else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
    m |= kLateUpdate;
  }
  return m;
}

}  // namespace plat

#include "platform/engine/GameObject.h"  // the template members above need it
