#pragma once

#include <string>
#include <vector>

namespace plat {

class GameObject;

// A loaded scene. Scenes are owned by the engine; a Scene* is valid until the scene is
// unloaded (do not keep it across loads).
class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  bool isPersistent() const { return persistent_; }  // the DontDestroyOnLoad scene
  std::vector<GameObject*> GetRootGameObjects() const;  // creation order
  int rootCount() const;

 private:
  friend class SceneStack;
  Scene(std::string name, int handle, bool persistent) : name_(std::move(name)), handle_(handle), persistent_(persistent) {}
  std::string name_;
  int handle_;
  bool loaded_ = true;
  bool persistent_;
};

}  // namespace plat
