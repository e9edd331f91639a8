#pragma once
// Sets up the platform pieces, the boot scene with the long-lived components, and runs the frames.
#include "app/spire-siege/AppOptions.h"

namespace plat {
class GameObject;
}

namespace app {

class GameApp {
 public:
  explicit GameApp(const AppOptions& options) : options_(options) {}
  int Run();  // the process exit code

  static constexpr const char* BOOT_SCENE = "Splash";
  static constexpr double DEFAULT_SECONDS = 10;

 private:
  static void AddServiceComponents(plat::GameObject* root, bool cloudTestMode);
  int RunFrontEnd(bool headless);
  const AppOptions& options_;
};

}  // namespace app
