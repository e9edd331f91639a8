#pragma once
// How the front end runs: a window (default) or headless into a software surface.
#include <optional>
#include <string>

namespace plat {

struct FrontEndOptions {
  int width = 540, height = 960;     // window or surface size in pixels (portrait)
  bool headless = false;             // no window: draw into a software surface
  bool softwareRenderer = false;     // window drawn by SDL's software renderer
  bool vsync = true;
  int fpsCap = 60;                   // when vsync is off or unavailable; Time::targetFrameRate wins when > 0
  std::string title = "Spire Siege";
  bool audio = true;
  // Fixed-step runs (1/60 s frames, deterministic): stop after this much game time or these
  // frames. A screenshot is saved at the end when a path is given. Without either, a window
  // runs until it is closed; headless runs need one of them.
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::string screenshotPath;
};

}  // namespace plat
