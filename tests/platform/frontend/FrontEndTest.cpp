/*
 * Runs FrontEnd with SDL's dummy drivers, so no display or sound device is needed. One test lets
 * Run drive the whole loop to a screenshot, while the others call Open and then feed events,
 * convert coordinates or step the engine by hand. The menu is built straight into the global
 * engine, which FrontEnd then draws and sends input to. Since that engine and the services are
 * shared by the process, the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/PlatformHost.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/frontend/FrontEnd.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"

namespace plat {
namespace {

class FrontEndTest : public ::testing::Test {
 protected:
  plat::PlatformHost host;
  void SetUp() override {
    // SDL picks its drivers from these variables when its subsystems start, so they must be set
    // before a FrontEnd opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    Log::SetConsole(false);
    host.ResetAll();
  }
  void TearDown() override {
    host.ResetAll();
  }

  // A full-screen background and one button low on the screen.
  Button* BuildMenu() {
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    GameObject* bg = GameObject::Create("bg", c->transform());
    bg->AddComponent<RectTransform>()->StretchToParent();
    bg->AddComponent<Image>()->sprite = "bg_1";
    // The background fills the screen and would otherwise be a target for presses itself.
    bg->GetComponent<Image>()->raycastTarget = false;
    GameObject* b = GameObject::Create("play", c->transform());
    auto* rt = b->AddComponent<RectTransform>();
    // Measured from the centre of the 1920-high reference screen: 960 - 600 = 360 from the bottom,
    // the height the click test aims at.
    rt->anchoredPosition = {0, -600};
    rt->sizeDelta = {500, 180};
    b->AddComponent<Image>()->sprite = "button_green";
    GameObject* t = GameObject::Create("label", b->transform());
    t->AddComponent<RectTransform>()->StretchToParent();
    t->AddComponent<Text>()->text = "Chơi";
    return b->AddComponent<Button>();
  }

  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events are different members of the SDL_Event union, so the type decides
    // which coordinates are filled in.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
};

TEST_F(FrontEndTest, HeadlessRunSavesAScreenshotAfterTheGivenTime) {
  BuildMenu();
  auto path = std::filesystem::temp_directory_path() / ("frontend_" + std::to_string(getpid()) + ".png");
  FrontEndOptions o;
  o.headless = true;
  o.width = 270;
  o.height = 480;
  o.seconds = 0.5;
  o.screenshotPath = path.string();
  o.audio = false;
  FrontEnd fe;
  EXPECT_EQ(fe.Run(o), 0);
  // Half a second at 60 frames per second.
  EXPECT_EQ(Time::frameCount(), 30);
  SDL_Surface* s = IMG_Load(path.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 270);
  EXPECT_EQ(s->h, 480);
  SDL_FreeSurface(s);
  std::filesystem::remove(path);

  FrontEndOptions endless;
  endless.headless = true;
  // Without a time limit a headless run would have no end, so Run returns 2 instead of starting
  // the loop.
  EXPECT_EQ(FrontEnd().Run(endless), 2) << "headless needs a limit";
  o.screenshotPath = "/nonexistent-folder/shot.png";
  o.seconds = 0.1;
  // A screenshot that can't be written gives 1, distinct from the 2 for bad options. The short
  // time keeps this run small.
  EXPECT_EQ(FrontEnd().Run(o), 1);
}

// A software-drawn window must not ask SDL for a GL texture behind its surface: without a GPU
// that is a software GL with a thread per core, costlier than the drawing itself.
TEST_F(FrontEndTest, SoftwareWindowSurfaceIsNotBackedByGl) {
  // Drops a value left by an earlier test in this process, so the hint read below is the one Open
  // sets.
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  FrontEndOptions o;
  o.audio = false;
  o.softwareRenderer = true;
  FrontEnd fe;
  ASSERT_TRUE(fe.Open(o)) << SDL_GetError();
  const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  ASSERT_NE(hint, nullptr);
  EXPECT_STREQ(hint, "0");
}

TEST_F(FrontEndTest, WindowEventsReachInputAndTheEngine) {
  Button* play = BuildMenu();
  int clicks = 0;
  play->onClick.AddListener([&] { ++clicks; });
  FrontEndOptions o;
  o.width = 540;
  o.height = 960;
  o.audio = false;
  FrontEnd fe;
  ASSERT_TRUE(fe.Open(o)) << SDL_GetError();
  ASSERT_NE(fe.window(), nullptr);
  // The button sits at reference (540, 360) from the bottom: window (270, 780) at half size.
  Vector2 p = fe.WindowToScreen(270, 780);
  EXPECT_NEAR(p.x, 540, 1);
  EXPECT_NEAR(p.y, 360, 1);
  fe.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 270, 780));
  Engine::Get().Step(1.0 / 60);
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Released two pixels away but still on the button, which counts as a click.
  fe.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 272, 781));
  Engine::Get().Step(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  fe.Draw();

  // Only a window out of sight is in the background; another window taking the focus is not.
  const std::pair<Uint8, bool> windowEvents[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, true},
      {SDL_WINDOWEVENT_RESTORED, false},   {SDL_WINDOWEVENT_HIDDEN, true},    {SDL_WINDOWEVENT_SHOWN, false},
      {SDL_WINDOWEVENT_MINIMIZED, true},   {SDL_WINDOWEVENT_MAXIMIZED, false}};
  // The rows run in order and build on each other: FOCUS_GAINED expects paused because the window
  // is still minimized from the row before. Only RESTORED, SHOWN or MAXIMIZED ends the pause here.
  for (const auto& [event, paused] : windowEvents) {
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = event;
    fe.HandleEvent(w);
    EXPECT_EQ(Engine::Get().paused(), paused) << "window event " << int(event);
  }

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // The last row above left the engine running, so the close request arrives unpaused. The quit
  // flag is read after one more step.
  fe.HandleEvent(close);
  Engine::Get().Step(1.0 / 60);
  EXPECT_TRUE(Engine::Get().quitRequested());
  fe.Close();
}

TEST_F(FrontEndTest, WiderWindowKeepsThePictureAndMapsThePointerThroughTheBars) {
  FrontEndOptions o;
  o.headless = true;
  o.width = 960;
  o.height = 960;
  o.audio = false;
  FrontEnd fe;
  ASSERT_TRUE(fe.Open(o));
  // 1080x1920 fits as 540x960 with 210-pixel bars left and right.
  Vector2 left = fe.WindowToScreen(210, 960);
  EXPECT_NEAR(left.x, 0, 1e-2f);
  EXPECT_NEAR(left.y, 0, 1e-2f);
  // The bar is taken off before scaling: (480 - 210) * 2 = 540, and (960 - 480) * 2 = 960.
  Vector2 centre = fe.WindowToScreen(480, 480);
  EXPECT_NEAR(centre.x, 540, 1e-2f);
  EXPECT_NEAR(centre.y, 960, 1e-2f);
  // The game still sees the reference width, although the window is wider in shape.
  EXPECT_EQ(Screen::width(), Screen::kReferenceWidth);
  fe.Close();
}

}  // namespace
}  // namespace plat
