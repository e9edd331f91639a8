/*
 * Tests coroutines that components start and the engine resumes frame by frame: when each kind of
 * wait ends, how nested routines hand over, and what stops a routine and frees its frame. Waiter
 * supplies the routines, noting the frame in which they finish and the order of their steps.
 * FrameGuard counts coroutine frames that are still alive. The last test covers the queue that
 * carries work from other threads to the main one.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "EngineFixture.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"

using namespace plat;
using ::testing::ElementsAre;

namespace {

// Counts live routine frames through a local whose destructor runs with the frame.
struct FrameGuard {
  static inline int alive = 0;
  FrameGuard() { ++alive; }
  ~FrameGuard() { --alive; }
  // A copy would lower the count on destruction without ever having raised it.
  FrameGuard(const FrameGuard&) = delete;
};

class Waiter : public Component {
 public:
  // Minus one means not finished; zero will not do, as a routine can finish in frame 0.
  int doneFrame = -1;
  std::vector<std::string> log;
  bool flag = false;

  Routine WaitGame(float s) {
    FrameGuard g;
    co_await Wait(s);
    doneFrame = Time::frameCount();
  }
  Routine WaitReal(float s) {
    co_await WaitRealtime(s);
    doneFrame = Time::frameCount();
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("f" + std::to_string(Time::frameCount()));
      co_await NextFrame();
    }
    doneFrame = Time::frameCount();
  }
  Routine UntilFlag() {
    co_await WaitUntil([this] { return flag; });
    doneFrame = Time::frameCount();
  }
  Routine Fixed() {
    co_await WaitFixedUpdate();
    log.push_back(Time::inFixedTimeStep() ? "in fixed" : "not fixed");
    doneFrame = Time::frameCount();
  }
  // The tag is taken by value so that it lives in the coroutine frame and is still valid after the
  // wait.
  Routine Child(std::string tag) {
    log.push_back(tag + " start");
    co_await NextFrame();
    log.push_back(tag + " end");
  }
  Routine Parent() {
    log.push_back("parent start");
    co_await Child("a");
    co_await Child("b");
    log.push_back("parent end");
    doneFrame = Time::frameCount();
  }
  // Each level waits for the one below, and none of them waits for a frame.
  Routine Deep(int depth) {
    if (depth > 0) co_await Deep(depth - 1);
  }
  Routine DeepRoot(int depth) {
    co_await Deep(depth);
    doneFrame = Time::frameCount();
  }
  Routine Forever() {
    FrameGuard g;
    for (;;) co_await NextFrame();
  }
  Routine NestedForever() {
    FrameGuard g;
    co_await Forever();
  }
  Routine StopSelf(RoutineHandle* self) {
    // Gives StartCoroutine time to return, so the caller's handle is assigned before it is read
    // below.
    co_await NextFrame();
    StopCoroutine(*self);
    log.push_back("after stop");  // runs: stopping takes effect at the next wait
    co_await NextFrame();
    log.push_back("never");
  }
  Routine Thrower() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  }
};

Waiter* MakeWaiter(const char* name = "W") { return GameObject::Create(name)->AddComponent<Waiter>(); }

struct WaitCase {
  float seconds;
  int expectedFrame;
};

class WaitAtSixtyFps : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitAtSixtyFps, EndsOnTheExactFrame) {
  Waiter* w = MakeWaiter();
  w->StartCoroutine(w->WaitGame(GetParam().seconds));
  // Stops one frame short: a 0.6 s wait is 36 frames, so after 35 it must still be pending. A wait
  // of zero seconds still takes one frame.
  runner.RunFrames(GetParam().expectedFrame - 1);
  EXPECT_EQ(w->doneFrame, -1);
  runner.RunFrames(1);
  EXPECT_EQ(w->doneFrame, GetParam().expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Table, WaitAtSixtyFps,
                         ::testing::Values(WaitCase{0.6f, 36}, WaitCase{1.0f, 60}, WaitCase{2.0f, 120},
                                           WaitCase{1.5f, 90}, WaitCase{0.0f, 1}));

TEST_F(EngineTest, WaitStartedMidGameCountsFromThatFrame) {
  runner.RunFrames(10);
  Waiter* w = MakeWaiter();
  w->StartCoroutine(w->WaitGame(2.0f));
  runner.RunFrames(200);
  // Started at frame 10, plus 2 s at 60 frames per second, makes 130.
  EXPECT_EQ(w->doneFrame, 130);
}

TEST_F(EngineTest, TimeScaleZeroFreezesGameWaitsButNotRealtimeWaits) {
  Waiter* game = MakeWaiter("G");
  Waiter* real = MakeWaiter("R");
  game->StartCoroutine(game->WaitGame(1.0f));
  real->StartCoroutine(real->WaitReal(1.0f));
  Time::SetTimeScale(0);
  runner.RunFrames(120);
  EXPECT_EQ(game->doneFrame, -1);
  EXPECT_EQ(real->doneFrame, 60);
  Time::SetTimeScale(1);
  runner.RunFrames(60);
  // 120 frozen frames and then the full 60 of the wait make 180.
  EXPECT_EQ(game->doneFrame, 180);
}

TEST_F(EngineTest, InTheBackgroundGameTimeStandsStillAndRealtimeWaitsKeepTheirDeadlines) {
  Engine::Get().SetRunInBackground(false);
  Waiter* game = MakeWaiter("G");
  Waiter* real = MakeWaiter("R");
  game->StartCoroutine(game->WaitGame(1.0f));
  real->StartCoroutine(real->WaitReal(1.0f));
  // Uses up half of both one-second waits before the pause.
  runner.RunFrames(30);
  Engine::Get().Pause(true);
  const double time = Time::time();
  const int frame = Time::frameCount();
  const int64_t fixedSteps = Time::fixedStepCount();
  bool jobRan = false;
  MainThread::Post([&jobRan] { jobRan = true; });
  // Real time goes on during these frames, but game time, the frame count and the posted job stand
  // still.
  runner.RunFrames(120);  // two seconds away
  EXPECT_EQ(Time::time(), time);
  EXPECT_EQ(Time::frameCount(), frame);
  EXPECT_EQ(Time::fixedStepCount(), fixedSteps);
  EXPECT_EQ(game->doneFrame, -1);
  EXPECT_EQ(real->doneFrame, -1);
  EXPECT_FALSE(jobRan);

  Engine::Get().Pause(false);
  runner.RunFrames(1);
  EXPECT_EQ(real->doneFrame, frame + 1);  // its deadline passed while away
  EXPECT_TRUE(jobRan);
  EXPECT_NEAR(Time::time(), time + 1.0 / 60, 1e-9);  // the time away is not caught up
  runner.RunFrames(40);
  EXPECT_EQ(game->doneFrame, frame + 30);  // the half second of game time it still owed
}

TEST_F(EngineTest, NextFrameYieldsExactlyOneFrame) {
  Waiter* w = MakeWaiter();
  w->StartCoroutine(w->Frames(3));  // first step runs inside StartCoroutine, at frame 0
  runner.RunFrames(5);
  EXPECT_THAT(w->log, ElementsAre("f0", "f1", "f2"));
  // The steps run in frames 0, 1 and 2, and the third wait ends in frame 3.
  EXPECT_EQ(w->doneFrame, 3);
}

TEST_F(EngineTest, WaitUntilIsCheckedEachFrame) {
  Waiter* w = MakeWaiter();
  w->StartCoroutine(w->UntilFlag());
  runner.RunFrames(5);
  EXPECT_EQ(w->doneFrame, -1);
  w->flag = true;
  runner.RunFrames(1);
  // The flag is set after frame 5, and the check made in frame 6 is the first to see it.
  EXPECT_EQ(w->doneFrame, 6);
}

TEST_F(EngineTest, WaitFixedUpdateResumesInsideTheFixedStep) {
  Waiter* w = MakeWaiter();
  w->StartCoroutine(w->Fixed());
  runner.RunFrames(2);  // first fixed step (0.02 s) happens in frame 2
  EXPECT_THAT(w->log, ElementsAre("in fixed"));
  EXPECT_EQ(w->doneFrame, 2);
}

TEST_F(EngineTest, NestedRoutinesRunInOrder) {
  Waiter* w = MakeWaiter();
  w->StartCoroutine(w->Parent());
  runner.RunFrames(3);
  EXPECT_THAT(w->log, ElementsAre("parent start", "a start", "a end", "b start", "b end", "parent end"));
  // Frame 1 ends a and starts b, frame 2 ends b and the parent. A finished child resumes its
  // parent in the same frame, so nesting costs no extra frames.
  EXPECT_EQ(w->doneFrame, 2);
}

TEST_F(EngineTest, TenThousandDeepChainDoesNotOverflowTheStack) {
  Waiter* w = MakeWaiter();
  RoutineHandle h = w->StartCoroutine(w->DeepRoot(10000));
  EXPECT_EQ(w->doneFrame, 0);  // ran to the end inside StartCoroutine
  EXPECT_FALSE(w->IsRunning(h));
}

TEST_F(EngineTest, DeepChainStoppedMidwayFreesEveryFrame) {
  struct Holder : Component {
    Routine Level(int d) {
      FrameGuard g;
      if (d > 0) {
        co_await Level(d - 1);
      } else {
        // The deepest level never finishes, which keeps the whole chain suspended.
        for (;;) co_await NextFrame();
      }
    }
  };
  FrameGuard::alive = 0;
  GameObject* g = GameObject::Create("H");
  auto* h = g->AddComponent<Holder>();
  h->StartCoroutine(h->Level(10000));
  runner.RunFrames(2);
  // Levels 10000 down to 0 are 10001 frames.
  EXPECT_EQ(FrameGuard::alive, 10001);
  Destroy(g);
  runner.RunFrames(1);
  EXPECT_EQ(FrameGuard::alive, 0);
}

TEST_F(EngineTest, DestroyingTheObjectDestroysItsRoutineFrames) {
  FrameGuard::alive = 0;
  GameObject* g = GameObject::Create("W");
  auto* w = g->AddComponent<Waiter>();
  w->StartCoroutine(w->NestedForever());
  w->StartCoroutine(w->WaitGame(100));
  // NestedForever, the Forever inside it and WaitGame hold one guard each.
  EXPECT_EQ(FrameGuard::alive, 3);
  runner.RunFrames(2);
  Destroy(g);
  EXPECT_EQ(FrameGuard::alive, 3);  // deferred to the end of the frame
  runner.RunFrames(1);
  EXPECT_EQ(FrameGuard::alive, 0);
}

TEST_F(EngineTest, DeactivatingStopsRoutinesAndTheyDoNotComeBack) {
  FrameGuard::alive = 0;
  Waiter* w = MakeWaiter();
  RoutineHandle h = w->StartCoroutine(w->Forever());
  runner.RunFrames(1);
  w->gameObject()->SetActive(false);
  // Deactivating frees the routine within the call, unlike Destroy, which waits for the end of the
  // frame.
  EXPECT_EQ(FrameGuard::alive, 0);
  EXPECT_FALSE(w->IsRunning(h));
  w->gameObject()->SetActive(true);
  runner.RunFrames(1);
  EXPECT_EQ(FrameGuard::alive, 0);
  // And an inactive object cannot start one.
  w->gameObject()->SetActive(false);
  // The refused start returns an empty handle, leaves no guard alive and reports one error.
  EXPECT_FALSE(w->StartCoroutine(w->Forever()));
  EXPECT_EQ(FrameGuard::alive, 0);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(EngineTest, StopCoroutineStopsOnlyThatRoutine) {
  FrameGuard::alive = 0;
  Waiter* w = MakeWaiter();
  RoutineHandle a = w->StartCoroutine(w->Forever());
  RoutineHandle b = w->StartCoroutine(w->Forever());
  runner.RunFrames(1);
  w->StopCoroutine(a);
  EXPECT_EQ(FrameGuard::alive, 1);
  EXPECT_FALSE(w->IsRunning(a));
  EXPECT_TRUE(w->IsRunning(b));
  w->StopAllCoroutines();
  EXPECT_EQ(FrameGuard::alive, 0);
}

TEST_F(EngineTest, RoutineMayStopItself) {
  Waiter* w = MakeWaiter();
  RoutineHandle h;
  h = w->StartCoroutine(w->StopSelf(&h));
  runner.RunFrames(3);
  EXPECT_THAT(w->log, ElementsAre("after stop"));
  EXPECT_FALSE(w->IsRunning(h));
}

TEST_F(EngineTest, ExceptionInRoutineIsReportedAndEndsIt) {
  Waiter* w = MakeWaiter();
  RoutineHandle h = w->StartCoroutine(w->Thrower());
  // The throw comes in frame 1, after the wait; the single report shows that the routine is not
  // resumed in frame 2.
  runner.RunFrames(2);
  EXPECT_FALSE(w->IsRunning(h));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("routine failed"), std::string::npos);
}

TEST_F(EngineTest, DestroyingComponentStopsTheRoutinesItStarted) {
  FrameGuard::alive = 0;
  GameObject* g = GameObject::Create("W");
  auto* a = g->AddComponent<Waiter>();
  auto* b = g->AddComponent<Waiter>();
  a->StartCoroutine(a->Forever());
  b->StartCoroutine(b->Forever());
  Destroy(a);
  runner.RunFrames(1);
  // Both routines belong to components of one object, and only those of the destroyed component
  // end.
  EXPECT_EQ(FrameGuard::alive, 1);
}

// ---- main-thread queue

TEST_F(EngineTest, MainThreadPostRunsNextFrameInOrderFromAnyThread) {
  std::vector<int> got;
  MainThread::Post([&] {
    got.push_back(1);
    MainThread::Post([&] { got.push_back(3); });  // posted while draining: next frame
  });
  // Joining before the next frame fixes the order: job 2 is queued after job 1 and before the
  // queue is drained.
  std::thread([&] { MainThread::Post([&] { got.push_back(2); }); }).join();
  EXPECT_TRUE(got.empty());
  runner.RunFrames(1);
  EXPECT_THAT(got, ElementsAre(1, 2));
  runner.RunFrames(1);
  EXPECT_THAT(got, ElementsAre(1, 2, 3));
}

}  // namespace
