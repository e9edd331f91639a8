#pragma once
// The scenes of the game built in code: "Splash" (the boot scene with the long-lived
// components), "MainMenu", "MainGame" (the level of the gameplay code plus its screen) and
// "Loading"; and the content keys the screens load.
#include <functional>

namespace plat {
class GameObject;
}

namespace game {

class Scenes {
 public:
  struct Hooks {
    // Adds further long-lived components to the boot scene's persistent root (ads, services,
    // SDK, the trace), after the bus, the data, the loader and the audio.
    std::function<void(plat::GameObject* root)> longLived;
  };

  // Registers the four scenes and the content keys, and installs the screens' services.
  static void Register(Hooks hooks = {});
  static void RegisterContent();

  static void BuildSplash(const Hooks& hooks);
  static void BuildMainMenu();
  static void BuildGamePlayScreen();  // the screen part of "MainGame"
  static void BuildLoading();
};

}  // namespace game
