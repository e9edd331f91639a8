#pragma once

#include <memory>
#include <string>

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
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  std::shared_ptr<const bool> life_;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool destroyed_ = false;     // OnDestroy done; memory goes at the end of the frame
};

}  // namespace plat

#include "platform/engine/GameObject.h"  // the template members above need it
