#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ErrorReporter.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace plat {

class Component;
class GameObject;
class RoutineRunner;
class Scene;
class Transform;

// The frame loop. The window front end and the headless runner both call Step().
// Order inside one Step:
//   clock -> BeginFrame hooks -> main-thread queue -> pending Start -> fixed steps
//   (FixedUpdate, FixedStep hooks, then WaitFixedUpdate routines; 0..n per frame) -> Update -> routines
//   -> LateUpdate -> delayed/deferred destroys and scene loads -> EndFrame hooks.
// Objects and components added during a phase are not visited by that phase; their
// Start runs before their first Update.
class Engine {
 public:
  static Engine& Get();

  void Step(double realDeltaSeconds);
  void StepTicks(Time::Ticks realDelta);
  bool inFrame() const { return inFrame_; }

  // Plugs fn into a phase of every frame until the handle goes.
  FrameHook AddHook(FramePhase phase, std::function<void()> fn, int priority = FramePriority::kDefault) {
    return loop_.Add(phase, std::move(fn), priority);
  }
  const FrameLoop& loop() const { return loop_; }

  void Pause(bool paused);  // OnApplicationPause(paused) on every awake component, once per change
  bool paused() const { return paused_; }
  // false: while paused (the app in the background) Step runs no frame: game time, fixed
  // steps, updates, routines and tweens stand still and main-thread jobs wait; only real time
  // passes, so real-time waits resume on the first frame back once their deadline is due.
  void SetRunInBackground(bool run) { runInBackground_ = run; }
  bool runInBackground() const { return runInBackground_; }
  // OnApplicationQuit on every component, then destroys every object; later Steps do
  // nothing. Called inside a frame it takes effect at the end of that frame.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  // For tests: destroys every object (OnDisable/OnDestroy run), forgets scenes, builders,
  // listeners, hooks, queued main-thread jobs and resets the clock. Not inside a frame.
  void Reset();

  // Errors escaping callbacks, routines and main-thread jobs end up here; the default
  // handler writes to stderr. The app points it at its log.
  using ErrorHandler = ErrorReporter::Handler;
  void SetErrorHandler(ErrorHandler h) { errors_.SetHandler(std::move(h)); }
  void ReportError(std::string_view message) const { errors_.Report(message); }
  void ReportException(std::exception_ptr e, std::string_view where) const { errors_.ReportException(e, where); }

  size_t objectCount() const { return objects_.size(); }
  const std::vector<Component*>& components() const { return components_; }  // creation order

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class RoutineRunner;
  friend class SceneManager;
  friend class Scene;
  friend void Destroy(GameObject*, float);
  friend void Destroy(Component*);
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* Instantiate(const std::function<GameObject*(Transform*)>&, Transform*);

  Engine();
  ~Engine();

  struct DelayedDestroy {
    GameObject* obj;
    std::weak_ptr<const bool> life;
    Time::Ticks due;
  };
  struct SceneOp {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode;
    std::function<void()> done;
  };
  struct Listener {
    int id;
    SceneManager::LoadedListener loaded;
    SceneManager::UnloadedListener unloaded;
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
  void RequestDestroy(GameObject* g, float delaySeconds);
  void MakePersistent(GameObject* g);
  void MarkDestroy(GameObject* g);
  void MarkDestroy(Component* c);
  void FlushDestroys();
  void KillTree(std::vector<GameObject*>& dying);
  void DestroyEverything();
  void Collect();  // frees what the destroy pass left in the graveyard
  void SetSceneRecursive(GameObject* g, Scene* s);
  template <class F> void Call(Component* c, F&& f, const char* where);
  // One FixedUpdate/Update pass over the components of its list present when it begins.
  template <class F> void RunPhase(int phase, F&& f, const char* where);
  void DropSettledStarts();

  // frame phases
  void RunStarts();
  void RunFixed();
  void RunUpdate();
  void RunRoutines(int phase);
  void RunLate();
  void EndOfFrame();
  void DoQuit();

  // scenes
  Scene* NewScene(const std::string& name, bool persistent);
  Scene* DefaultScene();
  Scene* PersistentScene();
  void ApplySceneOps();
  void UnloadSceneNow(Scene* s);

  // Before the objects: components may drop their hooks as they go.
  ErrorReporter errors_;
  FrameLoop loop_{errors_};

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // Per phase (FixedUpdate, Update, LateUpdate), in creation order: the components whose
  // class overrides it. Lists only grow during a frame; Collect drops the destroyed.
  std::vector<Component*> phaseLists_[3];
  uint64_t nextOrder_ = 1;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startSnapshot_;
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

  int nextId_ = 1;  // scene listeners
  bool inFrame_ = false;
  bool paused_ = false;
  bool runInBackground_ = true;
  bool quitRequested_ = false;
  bool quitDone_ = false;

  std::vector<std::unique_ptr<Scene>> sceneGraveyard_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order (persistent one included)
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  int nextSceneHandle_ = 1;
  std::vector<std::pair<std::string, SceneManager::Builder>> builders_;
  std::vector<SceneOp> sceneOps_;
  std::vector<Listener> sceneListeners_;
};

}  // namespace plat
