/*
 * Owns the scenes and applies queued loads and unloads in request order. QueueLoad and QueueUnload
 * only append to ops_; ApplyOps later takes the batch, unloads through UnloadNow, and for a load
 * creates the scene, runs its builder, then calls the listeners. An unloaded scene moves from
 * scenes_ to graveyard_ and is freed by Collect, so a Scene* used in callbacks stays valid until
 * then. The active scene is created on demand, and the persistent one is kept out of counting,
 * activation and unloading.
 */
#include "platform/engine/SceneStack.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/ErrorReporter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/ObjectRegistry.h"
#include "platform/engine/Scene.h"

namespace plat {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& g : Engine::Get().registry().objects_)
    if (g->scene_ == this && !g->transform()->parent() && !g->dying_) out.push_back(g.get());
  return out;
}

// Applies the same tests as GetRootGameObjects without building a vector.
int Scene::rootCount() const {
  int n = 0;
  for (auto& g : Engine::Get().registry().objects_)
    if (g->scene_ == this && !g->transform()->parent() && !g->dying_) ++n;
  return n;
}

SceneStack::SceneStack(ErrorReporter& errors, ObjectRegistry& objects) : errors_(errors), objects_(objects) {}

SceneStack::~SceneStack() = default;

Scene* SceneStack::NewScene(const std::string& name, bool persistent) {
  // Plain new, because make_unique cannot reach the private constructor. Handles count up from 1
  // and are not reused after an unload.
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, nextHandle_++, persistent)));
  return scenes_.back().get();
}

Scene* SceneStack::DefaultScene() {
  if (!active_) active_ = NewScene("Untitled", false);
  return active_;
}

Scene* SceneStack::PersistentScene() {
  if (!persistent_) persistent_ = NewScene("DontDestroyOnLoad", true);
  return persistent_;
}

void SceneStack::UnloadNow(Scene* s) {
  // The replacement is chosen before any object is destroyed, because objects made by destroy
  // callbacks need a scene to land in. The earliest loaded other scene wins; if there is none,
  // DefaultScene makes an empty one.
  if (active_ == s) {
    active_ = nullptr;
    for (auto& other : scenes_)
      if (other.get() != s && !other->persistent_) {
        active_ = other.get();
        break;
      }
    DefaultScene();
  }
  // Objects that callbacks created in the dying scene stay alive in the active one.
  objects_.DestroySceneObjects(s, active_);
  s->loaded_ = false;
  std::string name = s->name_;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& u) { return u.get() == s; });
  graveyard_.push_back(std::move(*it));
  scenes_.erase(it);
  // Iterates over a copy, so a listener may add or remove listeners; a removed one is still called
  // in this round.
  std::vector<Listener> listeners = listeners_;
  for (auto& l : listeners)
    if (l.unloaded) {
      try {
        l.unloaded(name);
      } catch (...) {
        errors_.ReportException(std::current_exception(), "scene unloaded listener");
      }
    }
}

void SceneStack::ApplyOps() {
  std::vector<SceneOp> ops;
  // Requests made by builders, listeners or destroy callbacks go into the emptied ops_ and wait
  // for the next ApplyOps.
  ops.swap(ops_);
  for (auto& op : ops) {
    if (op.kind == SceneOp::Kind::Unload) {
      Scene* s = nullptr;
      for (auto& u : scenes_)
        if (u->name_ == op.name && !u->persistent_) {
          s = u.get();
          break;
        }
      if (s) {
        UnloadNow(s);
      } else {
        errors_.Report("UnloadScene: scene '" + op.name + "' is not loaded");
      }
      // Posted even if no such scene was loaded, so done does not prove that something was
      // unloaded.
      if (op.done) MainThread::Post(std::move(op.done));
      continue;
    }
    auto b = std::find_if(builders_.begin(), builders_.end(), [&](auto& p) { return p.first == op.name; });
    if (b == builders_.end()) {
      errors_.Report("LoadScene: scene '" + op.name + "' is not registered");
      continue;
    }
    Scene* fresh = NewScene(op.name, false);
    if (op.mode == LoadSceneMode::Single) {
      active_ = fresh;  // objects made by OnDestroy of the old scenes land here
      // Collected first, since UnloadNow erases from scenes_. With A and B loaded, loading C
      // unloads A, then B, while C is already active. Comparing pointers, not names, lets a scene
      // be reloaded under its own name.
      std::vector<Scene*> old;
      for (auto& u : scenes_)
        if (u.get() != fresh && !u->persistent_) old.push_back(u.get());
      for (Scene* s : old) UnloadNow(s);
    } else if (!active_) {
      active_ = fresh;
    }
    SceneManager::Builder builder = b->second;  // the builder may register scenes
    objects_.BuildInto(fresh, [&] { builder(*fresh); }, "scene builder '" + op.name + "'");
    std::vector<Listener> listeners = listeners_;
    for (auto& l : listeners)
      if (l.loaded) {
        try {
          l.loaded(*fresh, op.mode);
        } catch (...) {
          errors_.ReportException(std::current_exception(), "scene loaded listener");
        }
      }
    if (op.done) MainThread::Post(std::move(op.done));
  }
}

void SceneStack::Collect() {
  std::vector<std::unique_ptr<Scene>> dead;
  dead.swap(graveyard_);
}

// Drops everything without running unload listeners or destroying objects. Handle and listener
// counters run on, so an old listener id cannot match a new listener.
void SceneStack::Clear() {
  ops_.clear();
  listeners_.clear();
  builders_.clear();
  scenes_.clear();
  graveyard_.clear();
  active_ = nullptr;
  persistent_ = nullptr;
}

void SceneStack::Register(std::string name, SceneManager::Builder builder) {
  for (auto& p : builders_)
    if (p.first == name) {
      // Replaces the builder in place. A load already queued uses the new one, as ApplyOps looks
      // it up by name.
      p.second = std::move(builder);
      return;
    }
  builders_.emplace_back(std::move(name), std::move(builder));
}

bool SceneStack::IsRegistered(const std::string& name) const {
  return std::any_of(builders_.begin(), builders_.end(), [&](auto& p) { return p.first == name; });
}

void SceneStack::QueueLoad(const std::string& name, LoadSceneMode mode, std::function<void()> done) {
  // Checked at the call, so the exception reaches the requester rather than surfacing at the end
  // of the frame.
  if (!IsRegistered(name)) throw std::invalid_argument("Scene '" + name + "' is not registered");
  ops_.push_back({SceneOp::Kind::Load, name, mode, std::move(done)});
}

void SceneStack::QueueUnload(const std::string& name, std::function<void()> done) {
  // The mode is only a filler; unloading does not read it.
  ops_.push_back({SceneOp::Kind::Unload, name, LoadSceneMode::Additive, std::move(done)});
}

bool SceneStack::SetActive(Scene* s) {
  // Reads s before searching the list, so s must point to a Scene that Collect has not yet freed.
  if (!s || s->persistent_ || !s->loaded_) return false;
  for (auto& u : scenes_)
    if (u.get() == s) {
      active_ = s;
      return true;
    }
  return false;
}

Scene* SceneStack::ByName(const std::string& name) const {
  // The first match in load order wins when several loaded scenes share a name.
  for (auto& u : scenes_)
    if (u->name_ == name) return u.get();
  return nullptr;
}

int SceneStack::count() {
  DefaultScene();
  return int(std::count_if(scenes_.begin(), scenes_.end(), [](auto& u) { return !u->persistent_; }));
}

Scene* SceneStack::At(int i) {
  DefaultScene();
  // The persistent scene uses up no index: with Untitled, DontDestroyOnLoad, Level, At(1) gives
  // Level. A negative or too large i gives null.
  for (auto& u : scenes_)
    if (!u->persistent_ && i-- == 0) return u.get();
  return nullptr;
}

int SceneStack::AddListener(SceneManager::LoadedListener loaded, SceneManager::UnloadedListener unloaded) {
  listeners_.push_back({nextListenerId_, std::move(loaded), std::move(unloaded)});
  return nextListenerId_++;
}

void SceneStack::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace plat
