#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Time.h"

namespace plat {

class Component;
class ErrorReporter;
class GameObject;
class RoutineRunner;
class Scene;
class SceneStack;
class Transform;

// Every live object and component, their lifecycle callbacks and the destroy queues. The
// engine drives its passes in frame order; objects, components and routines call in as they
// change.
class ObjectRegistry {
 public:
  ObjectRegistry(ErrorReporter& errors, SceneStack& scenes);
  ~ObjectRegistry();
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;

  size_t objectCount() const { return objects_.size(); }
  const std::vector<Component*>& components() const { return components_; }  // creation order

 private:
  friend class Engine;
  friend class SceneStack;
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class RoutineRunner;
  friend class Scene;
  friend void Destroy(GameObject*, float);
  friend void Destroy(Component*);
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* Instantiate(const std::function<GameObject*(Transform*)>&, Transform*);

  struct DelayedDestroy {
    GameObject* obj;
    std::weak_ptr<const bool> life;
    Time::Ticks due;
  };

  // objects
  GameObject* NewObject(std::string name, Scene* scene);
  void RegisterComponent(Component* c);
  void RegisterRunner(RoutineRunner* r);
  void QueueStart(Component* c);
  void RefreshActivation(GameObject* g);
  void WakeObject(GameObject* g);  // Awake + OnEnable of its components where due
  void WakeComponent(Component* c);
  void SetComponentEnabled(Component* c, bool on);
  bool EnsureStarted(Component* c);
  Scene* CreationScene();
  void BeginBuild();
  void EndBuild();
  void NoteBuilt(GameObject* g);
  bool building() const { return buildDepth_ > 0; }
  // Runs build with the awakening of what it makes deferred to its end; new objects go to s.
  // An exception escaping build is reported as `where`.
  void BuildInto(Scene* s, const std::function<void()>& build, const std::string& where);
  void RequestDestroy(GameObject* g, float delaySeconds);
  void MakePersistent(GameObject* g);
  void MarkDestroy(GameObject* g);
  void MarkDestroy(Component* c);
  void FlushDestroys();
  // Destroys the objects of s now; what callbacks made there meanwhile moves to survivors.
  void DestroySceneObjects(Scene* s, Scene* survivors);
  void KillTree(std::vector<GameObject*>& dying);
  void DestroyEverything();
  void Collect();  // frees what the destroy pass left in the graveyard
  void Clear();    // everything gone, no build open
  void SetSceneRecursive(GameObject* g, Scene* s);
  template <class F> void Call(Component* c, F&& f, const char* where);
  // One FixedUpdate/Update pass over the components of its list present when it begins.
  template <class F> void RunPhase(int phase, F&& f, const char* where);
  void DropSettledStarts();

  // passes, in frame order
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunRoutines(int phase);
  void RunLate();
  void MarkDelayedDue();  // the delayed destroys whose time has come
  void NotifyPause(bool paused);
  void NotifyQuit();

  ErrorReporter& errors_;
  SceneStack& scenes_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // Per phase (FixedUpdate, Update, LateUpdate), in creation order: the components whose
  // class overrides it. Lists only grow during a frame; Collect drops the destroyed.
  std::vector<Component*> phaseLists_[3];
  uint64_t nextOrder_ = 1;
  std::vector<Component*> pendingStart_;
  std::vector<RoutineRunner*> runners_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayed_;
  std::vector<std::unique_ptr<GameObject>> objectGraveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<GameObject*> built_;
  Scene* buildScene_ = nullptr;
  int buildDepth_ = 0;
  bool componentsDirty_ = false;
};

}  // namespace plat
