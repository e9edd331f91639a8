/*
 * Connects SDL to the engine: it opens a window or a windowless software renderer, turns SDL
 * events into pointer, text, pause and quit calls, and shows the rendered picture. Open comes
 * first and Close undoes the window, renderer and video setup. A headless run leaves window_ null
 * and videoInit_ false, and the other methods test these to skip the SDL work. Pointer positions
 * pass through the renderer's fit, so input agrees with what is drawn.
 */
#include "platform/frontend/FrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Log.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/UiEventSystem.h"

namespace plat {

FrontEnd::FrontEnd() = default;
// Defined here, where Renderer is a complete type; the header merely declares it, which is not
// enough for unique_ptr to delete it.
FrontEnd::~FrontEnd() { Close(); }

bool FrontEnd::Open(const FrontEndOptions& o) {
  options_ = o;
  // Keeps a zero or negative size from reaching the renderer or the window.
  options_.width = std::max(o.width, 16);
  options_.height = std::max(o.height, 16);
  // The game always sees the portrait reference screen; the window shows it fitted.
  Screen::SetResolution(Screen::kReferenceWidth, Screen::kReferenceHeight);
  if (o.headless) {
    renderer_ = Renderer::CreateSoftware(options_.width, options_.height);
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
      return false;
    }
    // Set as soon as the start succeeds, so that Close shuts the subsystem down again if a later
    // step fails.
    videoInit_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Stops SDL from making touch events out of the mouse, which would report one click through
    // both the button and the finger cases.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
      Close();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ = Renderer::CreateForWindow(window_, o.vsync, o.softwareRenderer);
    Clipboard::SetBackend([](const std::string& t) { SDL_SetClipboardText(t.c_str()); },
                          [] {
                            // SDL hands over memory that must go back through SDL_free, so the
                            // text is copied first. A null result becomes an empty string, because
                            // std::string must not be built from null.
                            char* t = SDL_GetClipboardText();
                            std::string s = t ? t : "";
                            SDL_free(t);
                            return s;
                          });
    UrlOpener::SetHandler([](const std::string& url) { SDL_OpenURL(url.c_str()); });
  }
  // Both branches meet here; Close also takes down a window that was already made.
  if (!renderer_) {
    Close();
    return false;
  }
  // Audio does not decide the result: Open reports success once there is a renderer.
  if (o.audio) AudioSystem::Get().Open();
  return true;
}

// Tears down in reverse: text input stops while video still runs, and the renderer goes before the
// window it draws into. Each step checks or resets its own state, so a second call, as from the
// destructor, finds nothing to do.
void FrontEnd::Close() {
  if (textInput_) SDL_StopTextInput();
  textInput_ = false;
  renderer_.reset();
  if (window_) {
    // The handlers call SDL, so they are withdrawn before the window and the video system go. A
    // headless run did not set them and leaves them alone.
    Clipboard::SetBackend(nullptr, nullptr);
    UrlOpener::SetHandler(nullptr);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoInit_ = false;
}

Vector2 FrontEnd::WindowToScreen(float wx, float wy) const {
  if (!renderer_) return {wx, wy};
  // Window points may differ from drawable pixels on high-density screens.
  float kx = 1, ky = 1;
  if (window_) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // A window 540 points wide with 1080 pixels of output gives kx = 2, so a click at x = 100
    // enters the fit as pixel 200. The max guards against dividing by a zero window size.
    kx = float(renderer_->outputWidth()) / float(std::max(ww, 1));
    ky = float(renderer_->outputHeight()) / float(std::max(wh, 1));
  }
  return renderer_->fit().ToLogical({wx * kx, wy * ky});
}

void FrontEnd::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Engine::Get().Quit();
      break;
    case SDL_WINDOWEVENT:
      // A desktop window in the background is one the player cannot see: minimised or hidden.
      // Clicking another window only moves the focus; the game goes on in view.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) Engine::Get().Pause(true);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        Engine::Get().Pause(false);
      // SDL by default also sends SDL_QUIT when the last window closes, so one click can reach
      // Quit twice.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Engine::Get().Quit();
      // Here the window needs its picture again although the game may not have changed anything.
      if (renderer_ && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        e.window.event == SDL_WINDOWEVENT_RESIZED))
        renderer_->Invalidate();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL marks the mouse events it makes from touches with this id. The finger cases already
      // handle those touches, so without the test one tap would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      {
        Vector2 p = WindowToScreen(float(e.button.x), float(e.button.y));
        Input::InjectPointerDown(p.x, p.y);
      }
      mouseHeld_ = true;
      break;
    case SDL_MOUSEMOTION:
      // Real mouse moves are passed on whether or not the button is held.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      {
        Vector2 p = WindowToScreen(float(e.motion.x), float(e.motion.y));
        Input::InjectPointerMove(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press seen here, so each pointer up has its pointer down.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      {
        Vector2 p = WindowToScreen(float(e.button.x), float(e.button.y));
        Input::InjectPointerUp(p.x, p.y);
      }
      mouseHeld_ = false;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions are 0..1 of the window; only the first finger is the pointer.
      if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = static_cast<long long>(e.tfinger.fingerId);
      if (static_cast<long long>(e.tfinger.fingerId) != finger_ || !renderer_) break;
      // Touch positions are fractions, so they are multiplied by the output size directly and need
      // no step from points to pixels as in WindowToScreen.
      Vector2 p = renderer_->fit().ToLogical({e.tfinger.x * float(renderer_->outputWidth()), e.tfinger.y * float(renderer_->outputHeight())});
      if (e.type == SDL_FINGERDOWN) Input::InjectPointerDown(p.x, p.y);
      if (e.type == SDL_FINGERMOTION) Input::InjectPointerMove(p.x, p.y);
      if (e.type == SDL_FINGERUP) {
        Input::InjectPointerUp(p.x, p.y);
        finger_ = -1;
      }
      break;
    }
    case SDL_TEXTINPUT:
      UiEventSystem::TextInput(e.text.text);
      break;
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        // Text events carry just the typed characters, so editing keys are picked up here. Key
        // repeats are not filtered out, so a held Backspace goes on sending.
        case SDLK_BACKSPACE: UiEventSystem::KeyInput(UiEventSystem::Key::Backspace); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: UiEventSystem::KeyInput(UiEventSystem::Key::Enter); break;
        case SDLK_ESCAPE: UiEventSystem::KeyInput(UiEventSystem::Key::Escape); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

void FrontEnd::PumpEvents() {
  // Without the video system there is no queue of our own to drain, so a headless run returns at
  // once.
  if (!videoInit_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  SyncTextInput();
}

void FrontEnd::SyncTextInput() {
  bool want = UiEventSystem::WantsTextInput();
  // textInput_ remembers what SDL was last told, so SDL is called on a change and not every frame;
  // Close relies on it as well.
  if (want == textInput_) return;
  textInput_ = want;
  if (want)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// Render is told whether a window exists, and its result decides whether to present; a headless
// run renders but presents nothing.
void FrontEnd::Draw() {
  if (!renderer_) return;
  // An unchanged picture is neither drawn nor shown again: a still menu costs next to nothing.
  if (renderer_->Render(window_ != nullptr) && window_) renderer_->Present();
}

bool FrontEnd::SaveScreenshot(const std::string& path) {
  if (!renderer_) return false;
  renderer_->Render();  // the picture of the state now
  bool ok = renderer_->SaveScreenshot(path);
  // A failed save is not logged here; the caller learns of it from the false result.
  if (ok) Log::Info("Screenshot saved to " + path);
  return ok;
}

}  // namespace plat
