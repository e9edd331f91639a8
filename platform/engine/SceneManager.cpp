#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Scene.h"

namespace plat {

// ---------------------------------------------------------------- engine side

Scene* Engine::NewScene(const std::string& name, bool persistent) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, nextSceneHandle_++, persistent)));
  return scenes_.back().get();
}

Scene* Engine::DefaultScene() {
  if (!activeScene_) activeScene_ = NewScene("Untitled", false);
  return activeScene_;
}

Scene* Engine::PersistentScene() {
  if (!persistentScene_) persistentScene_ = NewScene("DontDestroyOnLoad", true);
  return persistentScene_;
}

void Engine::UnloadSceneNow(Scene* s) {
  if (activeScene_ == s) {
    activeScene_ = nullptr;
    for (auto& other : scenes_)
      if (other.get() != s && !other->persistent_) {
        activeScene_ = other.get();
        break;
      }
    DefaultScene();  // never without an active scene
  }
  for (auto& g : objects_)
    if (g->scene_ == s && !g->transform_.parent_) MarkDestroy(g.get());
  FlushDestroys();
  // Objects that callbacks created in the dying scene stay alive in the active one.
  for (auto& g : objects_)
    if (g->scene_ == s && !g->dying_) g->scene_ = activeScene_;
  s->loaded_ = false;
  std::string name = s->name_;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& u) { return u.get() == s; });
  sceneGraveyard_.push_back(std::move(*it));
  scenes_.erase(it);
  std::vector<Listener> listeners = sceneListeners_;
  for (auto& l : listeners)
    if (l.unloaded) {
      try {
        l.unloaded(name);
      } catch (...) {
        ReportException(std::current_exception(), "scene unloaded listener");
      }
    }
}

void Engine::ApplySceneOps() {
  std::vector<SceneOp> ops;
  ops.swap(sceneOps_);
  for (auto& op : ops) {
    if (op.kind == SceneOp::Kind::Unload) {
      Scene* s = nullptr;
      for (auto& u : scenes_)
        if (u->name_ == op.name && !u->persistent_) {
          s = u.get();
          break;
        }
      if (s) {
        UnloadSceneNow(s);
      } else {
        ReportError("UnloadScene: scene '" + op.name + "' is not loaded");
      }
      if (op.done) MainThread::Post(std::move(op.done));
      continue;
    }
    auto b = std::find_if(builders_.begin(), builders_.end(), [&](auto& p) { return p.first == op.name; });
    if (b == builders_.end()) {
      ReportError("LoadScene: scene '" + op.name + "' is not registered");
      continue;
    }
    Scene* fresh = NewScene(op.name, false);
    if (op.mode == LoadSceneMode::Single) {
      activeScene_ = fresh;  // objects made by OnDestroy of the old scenes land here
      std::vector<Scene*> old;
      for (auto& u : scenes_)
        if (u.get() != fresh && !u->persistent_) old.push_back(u.get());
      for (Scene* s : old) UnloadSceneNow(s);
    } else if (!activeScene_) {
      activeScene_ = fresh;
    }
    SceneManager::Builder builder = b->second;  // the builder may register scenes
    Scene* outer = buildScene_;
    buildScene_ = fresh;
    BeginBuild();
    try {
      builder(*fresh);
    } catch (...) {
      ReportException(std::current_exception(), "scene builder '" + op.name + "'");
    }
    EndBuild();
    buildScene_ = outer;
    std::vector<Listener> listeners = sceneListeners_;
    for (auto& l : listeners)
      if (l.loaded) {
        try {
          l.loaded(*fresh, op.mode);
        } catch (...) {
          ReportException(std::current_exception(), "scene loaded listener");
        }
      }
    if (op.done) MainThread::Post(std::move(op.done));
  }
}

// ---------------------------------------------------------------- public facade

void SceneManager::Register(std::string name, Builder builder) {
  auto& list = Engine::Get().builders_;
  for (auto& p : list)
    if (p.first == name) {
      p.second = std::move(builder);
      return;
    }
  list.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) {
  auto& list = Engine::Get().builders_;
  return std::any_of(list.begin(), list.end(), [&](auto& p) { return p.first == name; });
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode, nullptr); }

void SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode, std::function<void()> done) {
  if (!IsRegistered(name)) throw std::invalid_argument("Scene '" + name + "' is not registered");
  Engine::Get().sceneOps_.push_back({Engine::SceneOp::Kind::Load, name, mode, std::move(done)});
}

void SceneManager::UnloadScene(const std::string& name) { UnloadSceneAsync(name, nullptr); }

void SceneManager::UnloadSceneAsync(const std::string& name, std::function<void()> done) {
  Engine::Get().sceneOps_.push_back({Engine::SceneOp::Kind::Unload, name, LoadSceneMode::Additive, std::move(done)});
}

Scene* SceneManager::GetActiveScene() { return Engine::Get().DefaultScene(); }

bool SceneManager::SetActiveScene(Scene* s) {
  Engine& e = Engine::Get();
  if (!s || s->persistent_ || !s->loaded_) return false;
  for (auto& u : e.scenes_)
    if (u.get() == s) {
      e.activeScene_ = s;
      return true;
    }
  return false;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& u : Engine::Get().scenes_)
    if (u->name_ == name) return u.get();
  return nullptr;
}

int SceneManager::sceneCount() {
  Engine& e = Engine::Get();
  e.DefaultScene();
  return int(std::count_if(e.scenes_.begin(), e.scenes_.end(), [](auto& u) { return !u->persistent_; }));
}

Scene* SceneManager::GetSceneAt(int i) {
  Engine& e = Engine::Get();
  e.DefaultScene();
  for (auto& u : e.scenes_)
    if (!u->persistent_ && i-- == 0) return u.get();
  return nullptr;
}

int SceneManager::AddSceneLoadedListener(LoadedListener l) {
  Engine& e = Engine::Get();
  e.sceneListeners_.push_back({e.nextId_, std::move(l), nullptr});
  return e.nextId_++;
}

int SceneManager::AddSceneUnloadedListener(UnloadedListener l) {
  Engine& e = Engine::Get();
  e.sceneListeners_.push_back({e.nextId_, nullptr, std::move(l)});
  return e.nextId_++;
}

void SceneManager::RemoveListener(int id) {
  std::erase_if(Engine::Get().sceneListeners_, [id](const Engine::Listener& l) { return l.id == id; });
}

}  // namespace plat
