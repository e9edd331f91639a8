#pragma once

#include <functional>
#include <string>

namespace plat {

class Scene;

enum class LoadSceneMode { Single, Additive };

// Scenes by name, each built in code by a registered builder. Loads and unloads are
// applied at the end of the frame in request order (outside a frame: at the end of
// the next Step). Builders run with awakening deferred: Awake/OnEnable of the whole
// scene run after the builder returns, then the "scene loaded" listeners, then
// (next frame) Start. Before any load there is one empty scene "Untitled".
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static void Register(std::string name, Builder builder);
  static bool IsRegistered(const std::string& name);

  // Single unloads every loaded scene (their objects are destroyed, persistent ones
  // survive) and makes the new scene active; Additive adds it and keeps the active scene.
  // An unregistered name throws std::invalid_argument at the call.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // done runs on the main thread through MainThread::Post, so at the earliest the next frame.
  static void LoadSceneAsync(const std::string& name, LoadSceneMode mode, std::function<void()> done);
  static void UnloadScene(const std::string& name);  // the first loaded scene of that name
  static void UnloadSceneAsync(const std::string& name, std::function<void()> done);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* s);  // false for a scene that is not loaded
  static Scene* GetSceneByName(const std::string& name);  // loaded scenes (and "DontDestroyOnLoad")
  static int sceneCount();                // loaded scenes, the persistent one not counted
  static Scene* GetSceneAt(int i);

  using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;
  using UnloadedListener = std::function<void(const std::string& name)>;
  static int AddSceneLoadedListener(LoadedListener l);
  static int AddSceneUnloadedListener(UnloadedListener l);
  static void RemoveListener(int id);
};

}  // namespace plat
