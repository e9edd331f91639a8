#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/SceneManager.h"

namespace plat {

class ErrorReporter;
class ObjectRegistry;
class Scene;

// The loaded scenes in load order (the persistent one included), the active one, the builders
// by name and the loads and unloads waiting for the end of the frame. SceneManager is its face.
class SceneStack {
 public:
  SceneStack(ErrorReporter& errors, ObjectRegistry& objects);
  ~SceneStack();
  SceneStack(const SceneStack&) = delete;
  SceneStack& operator=(const SceneStack&) = delete;

  void Register(std::string name, SceneManager::Builder builder);
  bool IsRegistered(const std::string& name) const;
  void QueueLoad(const std::string& name, LoadSceneMode mode, std::function<void()> done);
  void QueueUnload(const std::string& name, std::function<void()> done);
  Scene* Active() { return DefaultScene(); }
  bool SetActive(Scene* s);
  Scene* ByName(const std::string& name) const;
  int count();  // the persistent one not counted
  Scene* At(int i);
  int AddListener(SceneManager::LoadedListener loaded, SceneManager::UnloadedListener unloaded);
  void RemoveListener(int id);

 private:
  friend class Engine;
  friend class ObjectRegistry;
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

  Scene* NewScene(const std::string& name, bool persistent);
  Scene* DefaultScene();  // never without an active scene
  Scene* PersistentScene();
  bool opsPending() const { return !ops_.empty(); }
  void ApplyOps();
  void UnloadNow(Scene* s);
  void Collect();
  void Clear();

  ErrorReporter& errors_;
  ObjectRegistry& objects_;
  std::vector<std::unique_ptr<Scene>> graveyard_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  int nextHandle_ = 1;
  std::vector<std::pair<std::string, SceneManager::Builder>> builders_;
  std::vector<SceneOp> ops_;
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace plat
