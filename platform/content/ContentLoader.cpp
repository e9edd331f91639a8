/*
 * Loads scenes, assets and object instances by key behind one kind of handle. Each load creates a
 * shared operation, attaches the caller's callback and leaves the outcome to a later step that
 * calls Succeed or Fail on it. Created instances are remembered with their operation, so they can
 * be released by object or by handle. The posted steps capture the operation, which keeps it alive
 * even if the caller drops the handle.
 */
#include "platform/content/ContentLoader.h"

#include "platform/content/SpriteAsset.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteLibrary.h"

namespace plat {

ContentLoader& ContentLoader::Get() {
  static ContentLoader loader;
  return loader;
}

void ContentLoader::RegisterTemplate(const std::string& key, Template t) { templates_[key] = std::move(t); }

bool ContentLoader::HasTemplate(const std::string& key) const { return templates_.count(key) != 0; }

ContentHandle ContentLoader::LoadSceneAsync(const std::string& key, LoadSceneMode mode, ContentOperation::Callback done) {
  auto op = std::make_shared<ContentOperation>(key);
  op->OnCompleted(std::move(done));
  if (!SceneManager::IsRegistered(key)) {
    // The failure is posted, so it takes the same callback route as other outcomes.
    MainThread::Post([op] { op->Fail("no scene \"" + op->key() + "\""); });
    return op;
  }
  SceneManager::LoadSceneAsync(key, mode, [op] {
    // The scene is looked up again by name, because finishing the load does not prove that it
    // exists.
    Scene* s = SceneManager::GetSceneByName(op->key());
    if (s)
      op->Succeed(s);
    else
      op->Fail("scene \"" + op->key() + "\" did not load");
  });
  return op;
}

ContentHandle ContentLoader::LoadAssetAsync(const std::string& key, ContentOperation::Callback done) {
  auto op = std::make_shared<ContentOperation>(key);
  op->OnCompleted(std::move(done));
  auto t = templates_.find(key);
  // The template is copied now, so a later RegisterTemplate or Reset does not change this load. An
  // empty one means the key is tried as a sprite, so templates win over sprites of the same name.
  Template tmpl = t != templates_.end() ? t->second : Template{};
  MainThread::Post([op, tmpl] {
    SpriteLibrary& lib = SpriteLibrary::Get();
    if (tmpl)
      op->Succeed(tmpl);
    else if (lib.Has(op->key()))
      op->Succeed(SpriteAsset{op->key(), lib.Size(op->key())});
    else
      op->Fail("no content \"" + op->key() + "\"");
  });
  return op;
}

ContentHandle ContentLoader::InstantiateAsync(const std::string& key, Transform* parent, ContentOperation::Callback done) {
  auto op = std::make_shared<ContentOperation>(key);
  op->OnCompleted(std::move(done));
  Ref<Transform> parentRef(parent);
  // Tells a parent that was never given from one destroyed before the posted step runs; both leave
  // parentRef empty.
  bool hadParent = parent != nullptr;
  MainThread::Post([this, op, parentRef, hadParent] {
    // Unlike LoadAssetAsync, this looks the template up when the step runs, so one registered in
    // the meantime is found.
    auto t = templates_.find(op->key());
    if (t == templates_.end() || !t->second) {
      op->Fail("no template \"" + op->key() + "\"");
      return;
    }
    if (hadParent && (!parentRef || parentRef->gameObject()->isDestroying())) {
      op->Fail("the parent of \"" + op->key() + "\" is gone");
      return;
    }
    GameObject* g = Instantiate(t->second, parentRef.get());
    if (!g) {
      op->Fail("template \"" + op->key() + "\" made nothing");
      return;
    }
    // Recorded before Succeed, so the callback can already pass the object to ReleaseInstance.
    instances_[g] = op;
    op->Succeed(g);
  });
  return op;
}

bool ContentLoader::ReleaseInstance(GameObject* instance) {
  auto it = instances_.find(instance);
  // Objects not made by InstantiateAsync, or already released, are left untouched.
  if (it == instances_.end()) return false;
  it->second->MarkReleased();
  instances_.erase(it);
  Destroy(instance);
  return true;
}

// Marks the operation and forgets its instance without destroying the object, which
// ReleaseInstance then no longer recognises.
void ContentLoader::Release(const ContentHandle& handle) {
  if (!handle) return;
  handle->MarkReleased();
  // The map is keyed by object, so the handle has to be searched for. An operation is stored at
  // most once, so the loop ends at the first match.
  for (auto it = instances_.begin(); it != instances_.end(); ++it)
    if (it->second == handle) {
      instances_.erase(it);
      break;
    }
}

// Drops the records only: existing instances are not destroyed and their handles are not marked
// released.
void ContentLoader::Reset() {
  templates_.clear();
  instances_.clear();
}

}  // namespace plat
