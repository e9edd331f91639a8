/*
 * Carries out scene changes as routines that poll once a frame. A request comes in through
 * LoadScene or ForceLoadScene, StartPath picks a load path from the two addressable flags, and the
 * chosen routine waits on shared flags that the scene manager's callbacks set. isLoading ties it
 * together: LoadScene turns requests away while it is set. On the splash, StartUp first waits for
 * the ad services, then requests the first scene itself. A path that runs to its end sends
 * OnLoadingCompleted.
 */
#include "game/ui/SceneController.h"

#include <memory>
#include <stdexcept>

#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/ui/ScreenServices.h"
#include "platform/ui/Slider.h"
#include "platform/render/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/system/Log.h"

namespace game {

namespace {

// Waits are polled (no condition objects inside co_await expressions, which g++ 12 may destroy
// twice when a stopped routine's frame goes away).
using Done = std::shared_ptr<bool>;

// Starts an asynchronous scene load; the flag turns true when it is done. An unknown scene
// never completes (logged), which leaves the loader waiting.
Done LoadAsync(const std::string& name, plat::LoadSceneMode mode) {
  // The flag is shared, not a local of the routine, because StopAllCoroutines may end the waiting
  // routine while the load is still pending; the callback's own reference keeps the flag alive.
  auto done = std::make_shared<bool>(false);
  try {
    plat::SceneManager::LoadSceneAsync(name, mode, [done] { *done = true; });
  } catch (const std::exception& e) {
    plat::Log::Error(std::string("Load scene failed: ") + e.what());
  }
  return done;
}

Done UnloadAsync(const std::string& name) {
  auto done = std::make_shared<bool>(false);
  // A scene that isn't loaded counts as unloaded at once, otherwise the caller would poll a flag
  // that no callback ever sets.
  if (plat::SceneManager::GetSceneByName(name) == nullptr) {
    *done = true;
    return done;
  }
  plat::SceneManager::UnloadSceneAsync(name, [done] { *done = true; });
  return done;
}

void Activate(const std::string& name) {
  if (plat::Scene* s = plat::SceneManager::GetSceneByName(name)) plat::SceneManager::SetActiveScene(s);
}

}  // namespace

void SceneController::Awake() { ClaimInstance(true); }

void SceneController::Start() {
  plat::Scene* active = plat::SceneManager::GetActiveScene();
  if (active != nullptr && active->name() == "Splash") StartCoroutine(StartUp());
}

void SceneController::SetProgress(float value, const std::string& text) {
  if (plat::Slider* s = slider.get()) s->SetValue(value);
  if (plat::Text* t = process.get()) t->text = text;
}

plat::Routine SceneController::StartUp() {
  SetProgress(0, "0%");
  // This wait comes before the ads wait, so the splash lasts from about 2 s, with both services
  // ready at the first check, to about 5 s when the limit runs out.
  co_await plat::Wait(kSplashMinSeconds);
  // The counter is read from the game clock rather than summed from frame times.
  const double start = plat::Time::time();
  bool ready = false;
  for (double counter = 0; counter < kAdsWaitLimit; counter = plat::Time::time() - start) {
    const float part = float(counter) / kAdsWaitLimit;
    SetProgress(part, std::to_string(int(part * 100)) + "%");
    ScreenServices& ads = ScreenServices::Get();
    // Each flag latches, so the two services may finish in different frames. At 1.5 s of the 3 s
    // limit the bar stands at 0.5 and the text at "50%".
    if (ads.MediationInitDone()) isMediationInitDone = true;
    if (ads.OpenAdsDone()) isOpenAdsDone = true;
    if (isMediationInitDone && isOpenAdsDone) {
      ready = true;
      break;
    }
    co_await plat::NextFrame();
  }
  const bool firstRun = DataController::Instance == nullptr || DataController::Instance->gameData.maxLevelUnlock == 1;
  const std::string choice = firstRun ? "MainGame" : "MainMenu";
  if (ready) {
    plat::Log::Info("Start load scene ");
    plat::Log::Info(firstRun ? "Load Scene game" : "Load Scene menu");
    LoadScene(choice, false, true);
  }
  plat::Log::Info("Load Scene sau 5f");
  // Reached after a timeout too, so missing ads can't hold the player on the splash. After a ready
  // start isLoading is already set, and LoadScene returns without loading twice.
  LoadScene(choice, false, true);
}

void SceneController::LoadScene(const std::string& sceneName, bool currentAddressable, bool nextAddressable) {
  plat::Log::Info(std::string("Loading scene isLoading = ") + (isLoading ? "True" : "False"));
  if (isLoading) return;
  StartPath(sceneName, currentAddressable, nextAddressable);
}

void SceneController::ForceLoadScene(const std::string& sceneName, bool currentAddressable, bool nextAddressable) {
  StartPath(sceneName, currentAddressable, nextAddressable);
}

void SceneController::StartPath(const std::string& sceneName, bool currentAddressable, bool nextAddressable) {
  isLoading = true;
  // Ends whatever routine this controller still runs, StartUp included, so two paths never
  // compete. A path cut off here sends no completion message.
  StopAllCoroutines();
  if (currentAddressable && nextAddressable) {
    plat::Log::Info("Load _LoadAddressableScene ");
    StartCoroutine(LoadAddressableScene(sceneName));
  } else if (!currentAddressable && nextAddressable) {
    plat::Log::Info("Load _LoadAddressableSceneFromNormal ");
    StartCoroutine(LoadAddressableSceneFromNormal(sceneName));
  } else if (currentAddressable && !nextAddressable) {
    plat::Log::Info("Load _LoadNormalFromAddressable ");
    StartCoroutine(LoadNormalFromAddressable(sceneName));
  } else {
    // Nothing to do between two built-in scenes; stay usable rather than busy for good.
    plat::Log::Warning("LoadScene: no path from a built-in scene to a built-in scene");
    isLoading = false;
  }
}

// The name is taken by value because the routine goes on after the caller has returned, when a
// reference could dangle.
plat::Routine SceneController::LoadAddressableScene(std::string sceneName) {
  Done loaded = LoadAsync(sceneName, plat::LoadSceneMode::Single);
  while (!*loaded) co_await plat::NextFrame();
  Activate(sceneName);
  isLoading = false;
  co_await plat::WaitRealtime(0.25f);
  currentScene = sceneName;
  co_await plat::WaitRealtime(1.0f);
  co_await plat::NextFrame();
  isLoading = false;
  SendLoadingCompleted();
}

plat::Routine SceneController::LoadAddressableSceneFromNormal(std::string sceneName) {
  plat::Scene* active = plat::SceneManager::GetActiveScene();
  // The name is copied before the additive load, since Activate changes the active scene and this
  // one is needed later for the unload.
  const std::string builtIn = active != nullptr ? active->name() : "";
  Done loaded = LoadAsync(sceneName, plat::LoadSceneMode::Additive);
  while (!*loaded) co_await plat::NextFrame();
  SetProgress(1, "100%");
  Activate(sceneName);
  currentScene = sceneName;
  // Six waits of 0.1 s: in single precision the timer is still above zero after five steps.
  for (float timer = 0.5f; timer > 0; timer -= 0.1f) co_await plat::WaitRealtime(0.1f);
  Done unloaded = UnloadAsync(builtIn);
  while (!*unloaded) co_await plat::NextFrame();
  isLoading = false;
  SendLoadingCompleted();
}

plat::Routine SceneController::LoadNormalFromAddressable(std::string sceneName) {
  // The cover goes up before the old scene is unloaded, and it stays until the new scene is active
  // and has had about 2 s to settle.
  Done cover = LoadAsync("Loading", plat::LoadSceneMode::Additive);
  while (!*cover) co_await plat::NextFrame();
  co_await plat::WaitRealtime(0.4f);
  Done unloaded = UnloadAsync(currentScene);
  while (!*unloaded) co_await plat::NextFrame();
  Done loaded = LoadAsync(sceneName, plat::LoadSceneMode::Additive);
  while (!*loaded) co_await plat::NextFrame();
  Activate(sceneName);
  co_await plat::NextFrame();
  co_await plat::WaitRealtime(2.0f);
  // The returned flag is dropped, so the completion message doesn't wait for the cover to be gone.
  UnloadAsync("Loading");
  isLoading = false;
  SendLoadingCompleted();
}

void SceneController::SendLoadingCompleted() {
  if (MessageManager::Instance != nullptr) MessageManager::Instance->SendMessage(Message(TeeMessageType::OnLoadingCompleted));
}

}  // namespace game
