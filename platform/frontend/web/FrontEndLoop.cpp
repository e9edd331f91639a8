// The browser's frame loop: requestAnimationFrame calls one frame at a time (a blocking loop
// would freeze the page). The canvas follows the page's size at its device pixel ratio;
// a hidden page pauses the game like a phone app sent to the background.
#include "platform/frontend/FrontEnd.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/web/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace plat {

namespace {

// Lives as long as the page: the browser calls back into it after Run has handed over.
struct WebLoop {
  FrontEnd* frontEnd;
  FrontEndOptions options;
  HeadlessRunner fixed{1.0 / 60.0};
  double last = 0;
  long long frame = 0, frameLimit = -1;
  bool timed = false;
  bool firstFrameReported = false;
  float published[4] = {0, 0, 0, 0};
};

// Where the reference screen sits in the page (CSS pixels), for pages and tests that tap
// at reference positions: page = offset + reference (top-left origin) * scale.
void PublishFit(WebLoop& loop) {
  FrontEnd& fe = *loop.frontEnd;
  if (!fe.renderer() || !fe.window()) return;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(fe.window(), &ww, &wh);
  const ScreenFit& f = fe.renderer()->fit();
  float ratio = float(fe.renderer()->outputWidth()) / float(ww > 0 ? ww : 1);
  float now[4] = {f.scale / ratio, f.offsetX / ratio, f.offsetY / ratio, ratio};
  if (std::equal(now, now + 4, loop.published)) return;
  std::copy(now, now + 4, loop.published);
  EM_ASM(
      {
        var fit = Module.spireFit || (Module.spireFit = {});
        fit.scale = $0;
        fit.offsetX = $1;
        fit.offsetY = $2;
        fit.pixelRatio = $3;
      },
      now[0], now[1], now[2], now[3]);
}

void FitCanvas(SDL_Window* window) {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1) return;
  // Window size in CSS pixels; SDL sizes the drawing buffer at the device pixel ratio.
  SDL_SetWindowSize(window, int(std::lround(w)), int(std::lround(h)));
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  FitCanvas(static_cast<WebLoop*>(user)->frontEnd->window());
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  Engine::Get().Pause(e->hidden != 0);
  // A tab may be closed while hidden: what the game saved must already be in IndexedDB.
  if (e->hidden) Prefs::FlushIfDirty();
  return EM_FALSE;
}

void Frame(void* user) {
  auto* loop = static_cast<WebLoop*>(user);
  Engine& engine = Engine::Get();
  FrontEnd& fe = *loop->frontEnd;
  fe.PumpEvents();
  if (!engine.quitRequested()) {
    if (loop->timed) {
      loop->fixed.RunFrames(1);
    } else {
      double now = emscripten_get_now();
      engine.Step((now - loop->last) / 1000.0);
      loop->last = now;
    }
    ++loop->frame;
    fe.Draw();
    PublishFit(*loop);
    if (!loop->firstFrameReported) {
      loop->firstFrameReported = true;
      EM_ASM({ if (Module.spireFirstFrame) Module.spireFirstFrame(); });
      // Making the AudioContext takes a good part of a frame: after the first one. Browsers
      // keep it silent until the first touch in any case.
      if (AudioSystem::Get().isOpen()) AudioMixer::Get().StartDevice();
      // The pictures the first screen did not need are painted on workers where the page has
      // threads; without them each one is painted when first drawn.
      if (emscripten_has_threading_support()) SpriteLibrary::Get().GenerateInBackground();
    }
  }
  if (engine.quitRequested() || (loop->frameLimit >= 0 && loop->frame >= loop->frameLimit)) {
    if (!loop->options.screenshotPath.empty()) fe.SaveScreenshot(loop->options.screenshotPath);
    Prefs::FlushIfDirty();
    emscripten_cancel_main_loop();
    Log::Info("The game has ended; reload the page to play again");
  }
}

}  // namespace

int FrontEnd::Run(const FrontEndOptions& o) {
  if (!renderer_ && !Open(o)) return 1;
  // No GenerateAll here: painting every picture first (about 2 s in wasm) delayed the first
  // frame, which paints only what it shows (see Frame).
  // The caller's frame (and this object, when it lives there) is gone once the browser
  // drives the loop: the window and renderer move into a front end that stays.
  auto* kept = new FrontEnd;
  kept->options_ = options_;
  kept->window_ = std::exchange(window_, nullptr);
  kept->renderer_ = std::move(renderer_);
  kept->videoInit_ = std::exchange(videoInit_, false);
  auto* loop = new WebLoop{kept, o};
  loop->timed = o.seconds.has_value() || o.frames.has_value();
  loop->frameLimit = o.frames ? *o.frames : o.seconds ? std::llround(*o.seconds * 60.0) : -1;
  loop->last = emscripten_get_now();
  if (kept->window_) FitCanvas(kept->window_);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, loop, EM_FALSE, OnResize);
  emscripten_set_visibilitychange_callback(loop, EM_FALSE, OnVisibility);
  // Each atomic write of the data folder is flushed to IndexedDB, so a closed tab loses nothing.
  // Saves may come from worker threads: the sync runs on the page's thread.
  DataFolder::SetWriteListener([] { MAIN_THREAD_ASYNC_EM_ASM({ if (Module.spireSyncData) Module.spireSyncData(); }); });
  // 0 fps: the browser's own pace (requestAnimationFrame). Does not return: the callers'
  // frames stay as they are while the browser drives the loop.
  emscripten_set_main_loop_arg(Frame, loop, 0, 1);
  return 0;
}

}  // namespace plat
