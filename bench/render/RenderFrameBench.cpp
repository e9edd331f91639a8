// Frames of a busy screen through the software renderer at the default window size (a
// background, ~200 world sprites, a UI panel with 30 texts and a few buttons): drawn whole,
// with the pictures at their screen size, and a steady frame where one sprite moves; and the
// painting of the pictures the first screen waits for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Camera.h"
#include "platform/input/Screen.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/system/Log.h"

namespace {

using namespace plat;

template <class T>
T* Ui(Transform* parent, Vector2 pos, Vector2 size) {
  GameObject* g = GameObject::Create("ui", parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return g->AddComponent<T>();
}

void BuildBusyScreen() {
  Engine::Get().Reset();
  Screen::SetResolution(Screen::kReferenceWidth, Screen::kReferenceHeight);
  GameObject* cam = GameObject::Create("cam");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 9.6f;
  GameObject* back = GameObject::Create("back");
  back->AddComponent<Canvas>()->sortingOrder = -10;
  auto* bg = Ui<Image>(back->transform(), {}, {});
  bg->GetComponent<RectTransform>()->StretchToParent();
  bg->sprite = "bg_0";
  const char* kinds[] = {"e_0", "e_1", "e_2", "e_3", "e_4", "e_5", "e_6", "e_7", "ob_0", "ob_1",
                         "ob_2", "ob_3", "ob_4", "ob_5", "m_0", "coin", "hero_3", "floor_stone", "tg_0", "cloud_0"};
  for (int i = 0; i < 200; ++i) {
    GameObject* s = GameObject::Create("s");
    s->transform()->localPosition = Vector3(-4.8f + float(i % 10) * 1.05f, -8.5f + float(i / 10) * 0.85f, 0);
    auto* sr = s->AddComponent<SpriteRenderer>();
    sr->sprite = kinds[i % 20];
    sr->size = {0.9f, 0.9f};
    sr->sortingOrder = i % 7;
  }
  GameObject* ui = GameObject::Create("ui");
  ui->AddComponent<Canvas>()->sortingOrder = 5;
  auto* panel = Ui<Image>(ui->transform(), {0, 200}, {900, 900});
  panel->sprite = "panel";
  panel->type = Image::Type::Sliced;
  for (int i = 0; i < 30; ++i) {
    auto* t = Ui<Text>(ui->transform(), {float(i % 3 - 1) * 300, 600 - float(i / 3) * 80}, {280, 70});
    t->text = i % 2 ? "Tầng " + std::to_string(i) : std::to_string(1000 + i * 37);
    t->fontSize = 40;
    t->bold = i % 3 == 0;
    t->outlineWidth = i % 2 ? 3 : 0;
  }
  for (int i = 0; i < 4; ++i) {
    auto* b = Ui<Image>(ui->transform(), {float(i - 2) * 240 + 120, -700}, {220, 120});
    b->sprite = "button_round_green";
  }
}

// Arg 1: pictures resampled to their size on screen (as a window draws them).
void BM_RenderBusyFrame(benchmark::State& state) {
  setenv("SDL_RENDER_DRIVER", "software", 0);
  Log::SetConsole(false);
  BuildBusyScreen();
  auto r = Renderer::CreateSoftware(540, 960);
  r->screenSized = state.range(0) != 0;
  r->Render();  // textures and text made once, as after the first frame of a screen
  r->Render();  // sizes held since the frame before
  for (auto _ : state) {
    r->Render();
    benchmark::DoNotOptimize(r->lastDrawCount());
  }
  state.counters["drawn"] = r->lastDrawCount();
  Engine::Get().Reset();
}
BENCHMARK(BM_RenderBusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same screen in a window's steady state: one sprite moves each frame, only what changed
// is drawn again.
void BM_RenderSteadyFrame(benchmark::State& state) {
  setenv("SDL_RENDER_DRIVER", "software", 0);
  Log::SetConsole(false);
  BuildBusyScreen();
  GameObject* mover = GameObject::Create("mover");
  mover->AddComponent<SpriteRenderer>()->sprite = "hero_0";
  mover->GetComponent<SpriteRenderer>()->sortingOrder = 10;
  auto r = Renderer::CreateSoftware(540, 960);
  r->screenSized = true;
  r->Render(true);
  r->Render(true);
  int step = 0;
  for (auto _ : state) {
    mover->transform()->localPosition = Vector3(float(step++ % 40) * 0.1f - 2, 1, 0);
    r->Render(true);
    benchmark::DoNotOptimize(r->lastDrawCount());
  }
  state.counters["drawn"] = r->lastDrawCount();
  Engine::Get().Reset();
}
BENCHMARK(BM_RenderSteadyFrame)->Unit(benchmark::kMillisecond);

// Painting one picture of the splash screen from scratch on one thread.
void BM_PaintPicture(benchmark::State& state, const char* key) {
  SpriteLibrary& lib = SpriteLibrary::Get();
  for (auto _ : state) {
    lib.Forget(key);
    benchmark::DoNotOptimize(lib.Image(key));
  }
}
BENCHMARK_CAPTURE(BM_PaintPicture, splash_background, "bg_2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintPicture, splash_logo, "tg_2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintPicture, hero, "hero_0")->Unit(benchmark::kMillisecond);

}  // namespace
