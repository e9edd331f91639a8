#pragma once
// The desktop front end: the SDL2 window, its event pump and the frame loop.
//   Mouse and touch go to platform/input as pointer events in logical screen pixels (the
//   1080x1920 reference, origin bottom-left), through the fit of the picture in the window.
//   Focus lost / gained -> Engine::Pause(true / false); closing the window -> Engine::Quit().
//   Typed text and editing keys go to the focused text field (platform/ui).
// Each frame: pump events, Engine::Step (real time, or fixed 1/60 s steps for timed runs),
// draw, present; vsync or a frame cap paces a window. Headless runs draw only the last frame.
#include <memory>
#include <string>

#include "platform/engine/Vector2.h"
#include "platform/frontend/FrontEndOptions.h"

union SDL_Event;
struct SDL_Window;

namespace plat {

class Renderer;

class FrontEnd {
 public:
  FrontEnd();
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Opens, runs the loop, closes. 0 on success; 1 when the window or renderer cannot be
  // made or the screenshot cannot be written; 2 for a headless run without a time limit.
  // A front end opened before (Open) runs as it was opened; `options` give the limits.
  int Run(const FrontEndOptions& options);

  // The pieces of Run, for tests and tools.
  bool Open(const FrontEndOptions& options);
  bool isOpen() const { return bool(renderer_); }
  void Close();
  void PumpEvents();                   // drains SDL's queue through HandleEvent
  void HandleEvent(const SDL_Event& e);
  void Draw();                         // renders (and presents in a window)
  bool SaveScreenshot(const std::string& path);
  Renderer* renderer() const { return renderer_.get(); }
  SDL_Window* window() const { return window_; }
  // Window pixel (top-left origin) -> logical screen pixel.
  Vector2 WindowToScreen(float windowX, float windowY) const;

 private:
  void SyncTextInput();
  FrontEndOptions options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool videoInit_ = false;
  bool textInput_ = false;
  long long finger_ = -1;              // the touch that drives the pointer
  bool mouseHeld_ = false;
};

}  // namespace plat
