/*
 * Owns the game objects and carries their components from waking to being freed. New objects wake
 * when they become active, or at the end of the outermost build if one is open, and waking queues
 * the Start that a later pass runs. Destruction goes in stages: marking sets flags and queues,
 * FlushDestroys runs the last callbacks and expires the life tokens, and Collect clears the raw
 * pointer lists before it frees memory. Passes may therefore hold raw pointers while callbacks
 * create or destroy things, as long as they check the flags and loop by index.
 */
#include "platform/engine/ObjectRegistry.h"

#include <algorithm>

#include "platform/engine/ErrorReporter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneStack.h"

namespace plat {

ObjectRegistry::ObjectRegistry(ErrorReporter& errors, SceneStack& scenes) : errors_(errors), scenes_(scenes) {}

ObjectRegistry::~ObjectRegistry() {
  // Free objects first, while the rest of the engine is still whole; no callbacks at exit.
  objects_.clear();
  objectGraveyard_.clear();
  componentGraveyard_.clear();
}

// An exception from a callback is reported and goes no further, so the calling loop carries on
// with the next component. Callers set their state flags before the call, so a callback that
// throws isn't tried again.
template <class F>
void ObjectRegistry::Call(Component* c, F&& f, const char* where) {
  try {
    f(c);
  } catch (...) {
    errors_.ReportException(std::current_exception(), std::string(where) + " of a component on '" + c->gameObject_->name + "'");
  }
}

// ---------------------------------------------------------------- objects

GameObject* ObjectRegistry::NewObject(std::string name, Scene* scene) {
  auto g = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = g.get();
  raw->scene_ = scene;
  objects_.push_back(std::move(g));
  // An object made during a build waits in built_ until EndBuild wakes it, by which time the build
  // has finished setting it up.
  if (building()) NoteBuilt(raw);
  return raw;
}

Scene* ObjectRegistry::CreationScene() { return buildScene_ ? buildScene_ : scenes_.DefaultScene(); }

void ObjectRegistry::RegisterComponent(Component* c) {
  // Rising numbers appended at the end keep components_ and each phase list sorted by order_,
  // which the binary search in RunPhase relies on. Collect erases without reordering.
  c->order_ = nextOrder_++;
  components_.push_back(c);
  // Bit n of phases_ selects list n: a value of 6 (binary 110) joins lists 1 and 2, Update and
  // LateUpdate, but not FixedUpdate.
  for (int phase = 0; phase < 3; ++phase)
    if (c->phases_ & (1u << phase)) phaseLists_[phase].push_back(c);
}

void ObjectRegistry::RegisterRunner(RoutineRunner* r) {
  r->registered_ = true;
  runners_.push_back(r);
}

void ObjectRegistry::QueueStart(Component* c) { pendingStart_.push_back(c); }

// Each flag is set before its callback, so a callback that leads back here doesn't get Awake or
// OnEnable twice. Liveness is tested again after Awake, which may have deactivated or destroyed
// its own object.
void ObjectRegistry::WakeComponent(Component* c) {
  GameObject* g = c->gameObject_;
  auto live = [&] { return g->activeInHierarchy_ && !g->destroying_ && !c->destroying_; };
  if (!live()) return;
  if (!c->awakened_) {
    c->awakened_ = true;
    Call(c, [](Component* x) { x->Awake(); }, "Awake");
    if (!live()) return;
  }
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    Call(c, [](Component* x) { x->OnEnable(); }, "OnEnable");
    // Only a component that never started is queued; enabling it again later gives it OnEnable
    // without a second Start.
    if (!c->started_) QueueStart(c);
  }
}

void ObjectRegistry::WakeObject(GameObject* g) {
  // By index: callbacks may add components (those wake themselves in Attach).
  for (size_t i = 0; i < g->components_.size(); ++i) {
    if (!g->activeInHierarchy_ || g->destroying_) return;
    WakeComponent(g->components_[i].get());
  }
}

void ObjectRegistry::SetComponentEnabled(Component* c, bool on) {
  if (c->enabled_ == on) return;
  c->enabled_ = on;
  if (c->destroying_) return;
  GameObject* g = c->gameObject_;
  if (on) {
    // A component that hasn't had Awake only records the flag here; WakeComponent reads it once
    // the object becomes active.
    if (c->awakened_ && !building()) WakeComponent(c);
  } else if (c->enableCalled_) {
    // enableCalled_ pairs the callbacks: OnDisable runs only after an OnEnable, and once for each.
    c->enableCalled_ = false;
    Call(c, [](Component* x) { x->OnDisable(); }, "OnDisable");
  }
  (void)g;
}

void ObjectRegistry::RefreshActivation(GameObject* g) {
  Transform* p = g->transform_.parent();
  // Active means switched on itself and under an active parent: an object with activeSelf_ true
  // below an inactive parent stays inactive. If the result is unchanged the function returns
  // early, since nothing changes for the children either.
  bool want = g->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  if (want == g->activeInHierarchy_) return;
  g->activeInHierarchy_ = want;
  if (want) {
    if (building()) {
      NoteBuilt(g);
    } else {
      WakeObject(g);
    }
  } else {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      if (g->activeInHierarchy_) break;  // a callback turned it back on
      Component* c = g->components_[i].get();
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        Call(c, [](Component* x) { x->OnDisable(); }, "OnDisable");
      }
    }
    // As the common engines do: an inactive object runs no routines.
    if (!g->activeInHierarchy_) g->runner_.StopAll();
  }
  if (g->transform_.children_.empty()) return;
  std::vector<Transform*> children = g->transform_.children_;  // callbacks may reparent
  // The copy may list a child that a callback has since moved to another parent; the parent check
  // skips it.
  for (Transform* c : children)
    if (c->parent_ == &g->transform_) RefreshActivation(c->gameObject_);
}

// Runs Start at most once, then tells whether the component may still get its phase callback, as
// Start itself may have disabled or destroyed it.
bool ObjectRegistry::EnsureStarted(Component* c) {
  if (!c->started_) {
    c->started_ = true;
    Call(c, [](Component* x) { x->Start(); }, "Start");
  }
  return c->enableCalled_ && !c->destroying_ && !c->gameObject_->destroying_;
}

void ObjectRegistry::BeginBuild() { ++buildDepth_; }

void ObjectRegistry::NoteBuilt(GameObject* g) {
  // An object created and then activated in the same build comes through here twice; the flag
  // keeps it in the list once.
  if (g->inBuild_) return;
  g->inBuild_ = true;
  built_.push_back(g);
}

void ObjectRegistry::EndBuild() {
  // Only the outermost build wakes objects: closing a nested one takes the depth from 2 to 1 and
  // returns.
  if (--buildDepth_ > 0) return;
  std::vector<GameObject*> list;
  // The list is taken and the flags cleared before any callback, so an Awake that opens its own
  // build starts with an empty built_.
  list.swap(built_);
  for (GameObject* g : list) g->inBuild_ = false;
  // Creation order: parents before their children.
  for (GameObject* g : list)
    if (!g->dying_ && !g->destroying_ && g->activeInHierarchy_) WakeObject(g);
}

void ObjectRegistry::SetSceneRecursive(GameObject* g, Scene* s) {
  g->scene_ = s;
  for (Transform* c : g->transform_.children_) SetSceneRecursive(c->gameObject_, s);
}

void ObjectRegistry::MakePersistent(GameObject* obj) {
  // Persistence applies to whole trees: called on a child, it moves the root and everything below
  // it to the persistent scene.
  GameObject* root = obj->transform_.root()->gameObject_;
  root->persistent_ = true;
  SetSceneRecursive(root, scenes_.PersistentScene());
}

void ObjectRegistry::RequestDestroy(GameObject* g, float delaySeconds) {
  if (g->dying_) return;
  if (delaySeconds > 0) {
    // The life token is stored with the pointer because the object may be destroyed and freed some
    // other way before the delay ends.
    delayed_.push_back({g, g->lifeToken(), Time::timeTicks() + Time::SecondsToTicks(delaySeconds)});
    return;
  }
  MarkDestroy(g);
}

void ObjectRegistry::MarkDestroy(GameObject* g) {
  if (g->destroying_) return;
  // The whole subtree stops getting callbacks now; it goes at the end of the frame.
  g->VisitHierarchy(true, [&](GameObject* x) {
    if (!x->destroying_) {
      x->destroying_ = true;
      destroyQueue_.push_back(x);
    }
    return true;
  });
}

// Only flags and queues, with no callback, so it can be called from inside a pass; the passes skip
// the component from now on.
void ObjectRegistry::MarkDestroy(Component* c) {
  if (c->destroying_ || c->destroyed_) return;
  c->destroying_ = true;
  componentDestroyQueue_.push_back(c);
}

// Works in full sweeps over the dying set: every OnDisable comes before the first OnDestroy, and
// tokens expire only after both, so callbacks can still reach the other dying objects.
void ObjectRegistry::KillTree(std::vector<GameObject*>& dying) {
  for (GameObject* g : dying)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        Call(c, [](Component* x) { x->OnDisable(); }, "OnDisable");
      }
    }
  for (GameObject* g : dying)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awakened_ && !c->destroyed_) {
        c->destroyed_ = true;
        Call(c, [](Component* x) { x->OnDestroy(); }, "OnDestroy");
      }
    }
  for (GameObject* g : dying) g->runner_.StopAll();
  for (GameObject* g : dying) {
    Transform* p = g->transform_.parent_;
    // Only a surviving parent needs its child list fixed; links inside the dying set are left as
    // they are.
    if (p && !p->gameObject_->dying_) std::erase(p->children_, &g->transform_);
    for (auto& c : g->components_) {
      // Covers components that never had Awake and so got no OnDestroy: without the flag Collect
      // would keep their pointers in its lists after they are freed.
      c->destroyed_ = true;
      c->life_.reset();
    }
    g->life_.reset();  // Refs read null from here on
  }
  componentsDirty_ = true;
}

void ObjectRegistry::FlushDestroys() {
  // Callbacks may queue further destroys, so it repeats until both queues are empty. The limit of
  // 64 rounds stops callbacks that keep queuing more; what is left stays queued for the next call.
  for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    if (!destroyQueue_.empty()) {
      std::vector<GameObject*> queue;
      queue.swap(destroyQueue_);
      std::vector<GameObject*> dying;
      // The subtree is walked again because children may have been attached since it was marked.
      // dying_ keeps an object reached from two queue entries from being added twice.
      for (GameObject* g : queue)
        g->VisitHierarchy(true, [&](GameObject* x) {
          if (!x->dying_) {
            x->dying_ = x->destroying_ = true;
            dying.push_back(x);
          }
          return true;
        });
      KillTree(dying);
    }
    if (!componentDestroyQueue_.empty()) {
      std::vector<Component*> queue;
      queue.swap(componentDestroyQueue_);
      for (Component* c : queue) {
        GameObject* g = c->gameObject_;
        // KillTree has already dealt with the components of a dying object, including those queued
        // on their own.
        if (c->destroyed_ || g->dying_) continue;
        if (c->enableCalled_) {
          c->enableCalled_ = false;
          Call(c, [](Component* x) { x->OnDisable(); }, "OnDisable");
        }
        if (c->awakened_) Call(c, [](Component* x) { x->OnDestroy(); }, "OnDestroy");
        c->destroyed_ = true;
        g->runner_.StopOwnedBy(c);
        c->life_.reset();
        auto it = std::find_if(g->components_.begin(), g->components_.end(), [&](auto& u) { return u.get() == c; });
        if (it != g->components_.end()) {
          // Moved aside rather than freed, since components_, the phase lists and pendingStart_
          // still hold its raw pointer until Collect sweeps them.
          componentGraveyard_.push_back(std::move(*it));
          g->components_.erase(it);
          g->ComponentsChanged();
        }
        componentsDirty_ = true;
      }
    }
  }
}

void ObjectRegistry::Collect() {
  // Every destroy pass marks this, so a frame without one has nothing to sweep.
  const bool dirty = componentsDirty_;
  // The raw pointer lists are swept before anything is freed, because the test reads destroyed_
  // from the component itself.
  if (dirty) {
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(components_, gone);
    std::erase_if(pendingStart_, gone);
    for (auto& list : phaseLists_) std::erase_if(list, gone);
    componentsDirty_ = false;
  }
  // Runs on every call, dirty or not, because a runner also leaves when its tasks run out. It must
  // come before the objects are freed, as it reads each runner's owner.
  std::erase_if(runners_, [](RoutineRunner* r) {
    r->Compact();
    if (r->owner_->dying_ || r->tasks_.empty()) {
      r->registered_ = false;
      return true;
    }
    return false;
  });
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  // Moving the dead out leaves null entries that the next step erases, so objects_ is consistent
  // again before any destructor runs.
  if (dirty)
    for (auto& g : objects_)
      if (g->dying_) deadObjects.push_back(std::move(g));
  if (!deadObjects.empty()) std::erase_if(objects_, [](const auto& g) { return !g; });
  std::vector<std::unique_ptr<Component>> deadComponents;
  deadComponents.swap(componentGraveyard_);
  // Locals go out of scope here: destructors may call back into the engine safely.
}

void ObjectRegistry::DestroyEverything() {
  // OnDestroy may create new objects, so the whole cycle repeats, up to 16 rounds. Marking the
  // roots is enough, as MarkDestroy takes the subtree along.
  for (int round = 0; round < 16 && !objects_.empty(); ++round) {
    for (auto& g : objects_)
      if (!g->dying_ && !g->transform_.parent_) MarkDestroy(g.get());
    FlushDestroys();
    Collect();
  }
  objects_.clear();  // whatever callbacks kept creating
  components_.clear();
  for (auto& list : phaseLists_) list.clear();
  pendingStart_.clear();
  runners_.clear();
}

void ObjectRegistry::RunStarts() {
  // By index: Start may enable more components, which then start in this pass too.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // A component disabled and enabled again before its Start is queued twice; started_ makes the
    // second entry a no-op.
    if (c->started_ || !c->enableCalled_ || c->destroying_ || c->gameObject_->destroying_) continue;
    EnsureStarted(c);
  }
  pendingStart_.clear();
}

// Entries that RunStarts would skip anyway: started, disabled (OnEnable queues them again)
// or destroyed.
void ObjectRegistry::DropSettledStarts() {
  std::erase_if(pendingStart_, [](Component* c) {
    return c->started_ || !c->enableCalled_ || c->destroying_ || c->gameObject_->destroying_;
  });
}

// With no Start pending every live component has started, and one without this phase has
// nothing to do: the phase list is enough. Once something waits for its Start (a component
// enabled by another's call), the rest of the pass walks every component, since Start runs
// at the component's own place in creation order.
template <class F>
void ObjectRegistry::RunPhase(int phase, F&& f, const char* where) {
  // Settled entries go first because the loop below takes a non-empty pendingStart_ as the sign
  // that it must leave the short list.
  DropSettledStarts();
  const size_t all = components_.size();  // later ones are new in this pass
  // A reference to a list that callbacks may grow, hence the fixed count and access by index
  // rather than by iterator.
  const std::vector<Component*>& list = phaseLists_[phase];
  const size_t n = list.size();
  size_t i = 0;
  for (; i < n && pendingStart_.empty(); ++i) {
    Component* c = list[i];
    if (!c->enableCalled_ || c->destroying_ || c->gameObject_->destroying_) continue;
    Call(c, f, where);
  }
  if (pendingStart_.empty()) return;
  size_t from = 0;
  if (i > 0) {
    // Finds the last list entry passed and resumes just after it. With components of order 1 to 5
    // and a phase list of 2 and 4, if 2 enables 5 then last is 2, found at index 1, so the walk
    // goes on from index 2, which is order 3.
    const uint64_t last = list[i - 1]->order_;
    auto end = components_.begin() + std::ptrdiff_t(all);
    from = size_t(std::lower_bound(components_.begin(), end, last,
                                   [](Component* c, uint64_t o) { return c->order_ < o; }) -
                  components_.begin()) + 1;
  }
  const unsigned bit = 1u << phase;
  for (size_t k = from; k < all; ++k) {
    Component* c = components_[k];
    if (!c->enableCalled_ || c->destroying_ || c->gameObject_->destroying_) continue;
    // Start runs here even for a component without this phase; the bit only decides whether the
    // phase callback follows.
    if (EnsureStarted(c) && (c->phases_ & bit)) Call(c, f, where);
  }
}

void ObjectRegistry::RunUpdate() { RunPhase(1, [](Component* x) { x->Update(); }, "Update"); }

void ObjectRegistry::RunRoutines(int phase) {
  // By index over those present now: runners only join during a frame (Collect drops them).
  const size_t n = runners_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRunner* r = runners_[i];
    if (r->owner_->destroying_ || r->tasks_.empty()) continue;
    r->Tick(RoutineRunner::Phase(phase));
  }
}

void ObjectRegistry::RunLate() {
  // No Start here, so the list alone will do; by index, as LateUpdate may add components.
  const std::vector<Component*>& list = phaseLists_[2];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Not started yet means it came after Update: it starts next frame, before its first Update.
    if (!c->started_ || !c->enableCalled_ || c->destroying_ || c->gameObject_->destroying_) continue;
    Call(c, [](Component* x) { x->LateUpdate(); }, "LateUpdate");
  }
}

void ObjectRegistry::RunFixedUpdate() { RunPhase(0, [](Component* x) { x->FixedUpdate(); }, "FixedUpdate"); }

void ObjectRegistry::MarkDelayedDue() {
  if (delayed_.empty()) return;
  Time::Ticks now = Time::timeTicks();
  std::erase_if(delayed_, [&](const DelayedDestroy& d) {
    // The token is tested before the pointer is used, as obj may already have been freed.
    if (d.life.expired()) return true;
    if (now < d.due) return false;
    MarkDestroy(d.obj);
    return true;
  });
}

// An exception doesn't skip EndBuild: the depth stays balanced and objects made before the throw
// still wake. buildScene_ is restored only afterwards, so what their Awake creates also goes to s,
// and a nested call returns to the outer scene.
void ObjectRegistry::BuildInto(Scene* s, const std::function<void()>& build, const std::string& where) {
  Scene* outer = buildScene_;
  buildScene_ = s;
  BeginBuild();
  try {
    build();
  } catch (...) {
    errors_.ReportException(std::current_exception(), where);
  }
  EndBuild();
  buildScene_ = outer;
}

void ObjectRegistry::DestroySceneObjects(Scene* s, Scene* survivors) {
  for (auto& g : objects_)
    if (g->scene_ == s && !g->transform_.parent_) MarkDestroy(g.get());
  FlushDestroys();
  // Objects still in s and not dying were made by callbacks during the flush; they change scene
  // instead of being left in the one just emptied.
  for (auto& g : objects_)
    if (g->scene_ == s && !g->dying_) g->scene_ = survivors;
}

// ---------------------------------------------------------------- app state

void ObjectRegistry::NotifyPause(bool paused) {
  std::vector<Component*> all = components_;  // callbacks may add components
  for (Component* c : all)
    if (c->awakened_ && !c->destroyed_ && !c->destroying_ && c->gameObject_->activeInHierarchy_)
      Call(c, [paused](Component* x) { x->OnApplicationPause(paused); }, "OnApplicationPause");
}

void ObjectRegistry::NotifyQuit() {
  std::vector<Component*> all = components_;
  // Unlike the pause notice, this also reaches components on inactive objects and those marked for
  // destruction but not yet destroyed.
  for (Component* c : all)
    if (c->awakened_ && !c->destroyed_) Call(c, [](Component* x) { x->OnApplicationQuit(); }, "OnApplicationQuit");
}

void ObjectRegistry::Clear() {
  // Comes first because it works through the destroy queues; whatever they still hold afterwards
  // points at freed objects and is dropped unread.
  DestroyEverything();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  delayed_.clear();
  built_.clear();
  buildDepth_ = 0;
  buildScene_ = nullptr;
}

}  // namespace plat
