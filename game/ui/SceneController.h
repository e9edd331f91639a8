#pragma once
// The single scene loader: the splash's loading bar and first scene, then every change of
// scene. It survives scene changes, and so do its routines.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SingleInstance.h"

namespace plat {
class Text;
class Slider;
}  // namespace plat

namespace game {


class SceneController : public plat::SingleInstance<SceneController> {
 public:
  static inline SceneController* Instance = nullptr;

  static constexpr float kSplashMinSeconds = 2.0f;
  static constexpr float kAdsWaitLimit = 3.0f;

  bool isMediationInitDone = false;
  bool isOpenAdsDone = false;
  bool isLoading = false;
  std::string currentScene;  // the addressable scene now shown
  plat::Ref<plat::Slider> slider;
  plat::Ref<plat::Text> process;

  void LoadScene(const std::string& sceneName, bool currentAddressable, bool nextAddressable);
  void ForceLoadScene(const std::string& sceneName, bool currentAddressable, bool nextAddressable);

  void Awake() override;
  void Start() override;

 private:
  void StartPath(const std::string& sceneName, bool currentAddressable, bool nextAddressable);
  plat::Routine StartUp();
  plat::Routine LoadAddressableScene(std::string sceneName);
  plat::Routine LoadAddressableSceneFromNormal(std::string sceneName);
  plat::Routine LoadNormalFromAddressable(std::string sceneName);
  void SetProgress(float value, const std::string& text);
  static void SendLoadingCompleted();
};

}  // namespace game
