#pragma once
// The addressable content loader: scenes (registered SceneManager builders), sprites (the
// SpriteLibrary; "Mission_0.png" style keys work) and panel templates by key. Every load
// completes asynchronously, at the earliest in the next frame, on the main thread; an
// unknown key fails (status Failed, error text). Instances made from templates are released
// with ReleaseInstance, which destroys the object and releases its handle.
#include <map>
#include <string>

#include "platform/content/ContentOperation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace plat {

class ContentLoader {
 public:
  static ContentLoader& Get();

  void RegisterTemplate(const std::string& key, Template t);
  bool HasTemplate(const std::string& key) const;

  // Result: the Scene* loaded (valid until it is unloaded).
  ContentHandle LoadSceneAsync(const std::string& key, LoadSceneMode mode, ContentOperation::Callback done = {});
  // Result: SpriteAsset for a sprite key, Template for a template key.
  ContentHandle LoadAssetAsync(const std::string& key, ContentOperation::Callback done = {});
  // Result: the new GameObject* (under parent), built from the template.
  ContentHandle InstantiateAsync(const std::string& key, Transform* parent = nullptr, ContentOperation::Callback done = {});
  bool ReleaseInstance(GameObject* instance);   // false when it did not come from here
  void Release(const ContentHandle& handle);
  int liveInstances() const { return int(instances_.size()); }
  void Reset();                                  // tests: forgets templates and instances

 private:
  ContentLoader() = default;
  std::map<std::string, Template> templates_;
  std::map<const GameObject*, ContentHandle> instances_;
};

}  // namespace plat
