#pragma once
// Sets up the platform pieces, the boot scene with the long-lived components, and runs the frames.
#include <memory>
#include <string>

#include "app/spire-siege/AppOptions.h"
#include "platform/host/PlatformHost.h"

namespace plat {
class GameObject;
}

namespace app {

class InputScript;
class ScriptedPlay;

class GameApp {
 public:
  explicit GameApp(const AppOptions& options);
  ~GameApp();
  int Run();  // the process exit code

  static constexpr const char* BOOT_SCENE = "Splash";
  static constexpr double DEFAULT_SECONDS = 10;
  static constexpr double kScriptSafetySeconds = 24 * 3600;  // the script ends scripted runs
  static constexpr double kHeadlessAutoClose = 1;  // seconds; no player closes the ads there

 private:
  static void AddServiceComponents(plat::GameObject* root, bool cloudTestMode);
  // Checks the option values that name files, folders and addresses, reads the option files
  // and hands the options to the other layers; false with `error` for the exit code 2.
  bool ApplyOptions(std::string& error);
  int RunFrontEnd();
  const AppOptions& options_;
  // First in, last out: the platform's services outlive everything else of the app.
  plat::PlatformHost host_;
  std::unique_ptr<ScriptedPlay> script_;
  std::unique_ptr<InputScript> input_;  // --input-script, read before the run
};

}  // namespace app
