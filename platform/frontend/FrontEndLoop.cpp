// The desktop frame loop: a blocking loop paced by vsync or the frame cap.
#include "platform/frontend/FrontEnd.h"

#include <SDL.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/system/Log.h"

namespace plat {

int FrontEnd::Run(const FrontEndOptions& o) {
  const bool timed = o.seconds.has_value() || o.frames.has_value();
  if (o.headless && !timed) {
    Log::Error("A headless run needs --seconds or --frames");
    return 2;
  }
  if (!renderer_ && !Open(o)) return 1;
  // A window shows its first screen at once: the pictures it needs are painted as it draws
  // them, the rest on worker threads once it is up. Headless runs paint everything first.
  if (!window_) SpriteLibrary::Get().GenerateAll();
  Engine& engine = Engine::Get();
  HeadlessRunner fixed(1.0 / 60.0);
  const long long frameLimit = o.frames ? *o.frames : o.seconds ? std::llround(*o.seconds * 60.0) : -1;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  long long frame = 0;
  while (!engine.quitRequested() && (frameLimit < 0 || frame < frameLimit)) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    PumpEvents();
    if (engine.quitRequested()) break;
    if (timed) {
      fixed.RunFrames(1);
    } else {
      Uint64 now = SDL_GetPerformanceCounter();
      engine.Step(double(now - last) / freq);
      last = now;
    }
    ++frame;
    if (window_) {
      Draw();
      if (frame == 1) SpriteLibrary::Get().GenerateInBackground();
      // Pace the window when vsync does not: the game's frame rate, else the cap.
      int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : o.fpsCap;
      if (fps > 0) {
        double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq, want = 1.0 / fps;
        if (spent < want - 0.001) SDL_Delay(Uint32((want - spent) * 1000.0));
      }
    }
  }
  int code = 0;
  if (!o.screenshotPath.empty() && !SaveScreenshot(o.screenshotPath)) code = 1;
  Close();
  return code;
}

}  // namespace plat
