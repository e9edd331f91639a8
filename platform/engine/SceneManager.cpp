/*
 * Forwards each static call to the engine's SceneStack, so no state lives here. Loads and unloads
 * are only queued: the call returns before any scene has changed, and a caller that needs the
 * result must use done or a listener. Queries and listener changes take effect at once.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"

namespace plat {

void SceneManager::Register(std::string name, Builder builder) {
  Engine::Get().scenes().Register(std::move(name), std::move(builder));
}
bool SceneManager::IsRegistered(const std::string& name) { return Engine::Get().scenes().IsRegistered(name); }
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode, nullptr); }
void SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode, std::function<void()> done) {
  Engine::Get().scenes().QueueLoad(name, mode, std::move(done));
}
void SceneManager::UnloadScene(const std::string& name) { UnloadSceneAsync(name, nullptr); }
void SceneManager::UnloadSceneAsync(const std::string& name, std::function<void()> done) {
  Engine::Get().scenes().QueueUnload(name, std::move(done));
}
// Never null: an empty "Untitled" scene is created if none is active.
Scene* SceneManager::GetActiveScene() { return Engine::Get().scenes().Active(); }
bool SceneManager::SetActiveScene(Scene* s) { return Engine::Get().scenes().SetActive(s); }
Scene* SceneManager::GetSceneByName(const std::string& name) { return Engine::Get().scenes().ByName(name); }
int SceneManager::sceneCount() { return Engine::Get().scenes().count(); }
Scene* SceneManager::GetSceneAt(int i) { return Engine::Get().scenes().At(i); }
// Both kinds of listener share one list and one id counter, so RemoveListener needs only the id;
// the null half is skipped when listeners are called.
int SceneManager::AddSceneLoadedListener(LoadedListener l) { return Engine::Get().scenes().AddListener(std::move(l), nullptr); }
int SceneManager::AddSceneUnloadedListener(UnloadedListener l) {
  return Engine::Get().scenes().AddListener(nullptr, std::move(l));
}
void SceneManager::RemoveListener(int id) { Engine::Get().scenes().RemoveListener(id); }

}  // namespace plat
