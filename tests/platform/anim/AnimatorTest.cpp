/*
 * Drives an Animator frame by frame and checks on which frame its events, completion and clip
 * changes arrive. Tests register clips and handlers, call Play, note the current frame and run a
 * fixed number of 60 fps frames through the shared runner. Expected frames are counted from Play,
 * and a wait probe started beside it shows that clip time and coroutine-style waits agree.
 * Handlers run inside the frame update and may call Play themselves.
 */
#include <gmock/gmock.h>

#include "AnimFixture.h"
#include "platform/anim/Animator.h"

using namespace plat;
using ::testing::ElementsAre;

namespace {

// Builds a clip from seconds only: event ticks are left at 0 and durationTicks is not set. The
// tests still expect events at their times in seconds, so the tick values must be worked out once
// the clip is added.
AnimationClip Clip(std::string name, double duration, bool loop, std::vector<std::pair<std::string, double>> events = {}) {
  AnimationClip c;
  c.name = std::move(name);
  c.duration = duration;
  c.loop = loop;
  for (auto& [n, t] : events) c.events.push_back({n, t, 0});
  return c;
}

class AnimatorTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    anim = GameObject::Create("Floor")->AddComponent<Animator>();
  }
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ShippedEndEventFiresOnTheFrameAWaitOfTheClipLengthEnds) {
  ASSERT_TRUE(anim->LoadData("block"));
  int fired = -1, calls = 0;
  anim->AddEventHandler("OnDisAppearDone", [&] {
    fired = Frame();
    ++calls;
  });
  ASSERT_TRUE(anim->Play("BlockDisAppear"));
  // The probe starts on the same frame as Play and waits for the clip's length, so both must
  // finish on the same frame.
  WaitProbe* probe = Probe(0.5f);
  const int start = Frame();
  runner.RunFrames(40);
  EXPECT_EQ(fired, start + 30);  // 0.5 s at 60 fps
  EXPECT_EQ(fired, probe->resumedFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(anim->isPlaying());
  // A finished clip that does not loop stays current at its end, so the normalized time is exactly
  // 1 and the name remains.
  EXPECT_EQ(anim->normalizedTime(), 1.0);
  EXPECT_EQ(anim->currentClip(), "BlockDisAppear");
}

struct FrameCase {
  double eventTime;
  int frameOffset;  // frames after Play at 60 fps
};

class EventFrames : public AnimatorTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(EventFrames, EventLandsOnItsFrame) {
  // The clip lasts 2 s so that the last table row puts its event exactly on the end. The 130
  // frames run below are enough to pass frame 120.
  anim->AddClip(Clip("c", 2.0, false, {{"e", GetParam().eventTime}}));
  int fired = -1;
  anim->AddEventHandler("e", [&] { fired = Frame(); });
  anim->Play("c");
  WaitProbe* probe = Probe(float(GetParam().eventTime));
  const int start = Frame();
  runner.RunFrames(130);
  EXPECT_EQ(fired - start, GetParam().frameOffset) << GetParam().eventTime;
  // An event at time 0 is checked against the table only, not against a wait of zero length.
  if (GetParam().eventTime > 0) {
    EXPECT_EQ(fired, probe->resumedFrame) << GetParam().eventTime;
  }
}

// An event fires on the first frame whose time reaches it. 0.26 s is 15.6 frames, so it lands on
// 16, and time 0 lands on frame 1, not inside Play. After one frame the clock is still just short
// of 16667 us, hence 2 for 1/60 s.
INSTANTIATE_TEST_SUITE_P(Table, EventFrames,
                         // 1/60 s is 16667 us in engine ticks, a little more than one 1/60 s frame
                         ::testing::Values(FrameCase{0.0, 1}, FrameCase{1.0 / 60, 2}, FrameCase{0.25, 15},
                                           FrameCase{0.26, 16}, FrameCase{1.0, 60}, FrameCase{2.0, 120}));

// The 0.5 s cycle takes 30 frames, so the event at 0.25 s comes at 15, then every 30 frames. The
// completion handler is called at the end of each cycle, although the clip never stops.
TEST_F(AnimatorTest, LoopingClipRepeatsItsEventsEveryCycle) {
  anim->AddClip(Clip("spin", 0.5, true, {{"half", 0.25}}));
  std::vector<int> frames;
  std::vector<std::string> ends;
  anim->AddEventHandler("half", [&] { frames.push_back(Frame()); });
  anim->SetCompleteHandler([&](const std::string& c) { ends.push_back(c); });
  anim->Play("spin");
  const int start = Frame();
  runner.RunFrames(90);
  EXPECT_THAT(frames, ElementsAre(start + 15, start + 45, start + 75));
  EXPECT_EQ(ends.size(), 3u);  // at 30, 60, 90
  EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimatorTest, PlayRestartsAndAHandlerMaySwitchClips) {
  anim->AddClip(Clip("a", 0.5, false, {{"go", 0.25}, {"late", 0.4}}));
  anim->AddClip(Clip("b", 0.5, false, {{"b0", 0.0}}));
  anim->AddEventHandler("go", [&] {
    log.push_back("go");
    anim->Play("b");
  });
  anim->AddEventHandler("late", [&] { log.push_back("late"); });
  anim->AddEventHandler("b0", [&] { log.push_back("b0@" + std::to_string(Frame())); });
  anim->Play("a");
  const int start = Frame();
  runner.RunFrames(10);
  // Only 10 frames have passed, so "go" at frame 15 has not fired yet. The restart puts the clock
  // back to 0: "go" comes at restart + 15, its handler starts "b", and the time 0 event of "b"
  // follows one frame later, at 16.
  anim->Play("a");  // restart: "go" comes 15 frames after this, not after the first Play
  const int restart = Frame();
  runner.RunFrames(40);
  EXPECT_THAT(log, ElementsAre("go", "b0@" + std::to_string(restart + 16)));  // "late" of "a" never fires
  EXPECT_EQ(anim->currentClip(), "b");
  (void)start;
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsTime) {
  anim->AddClip(Clip("c", 1.0, false, {{"e", 0.5}}));
  int fired = -1;
  anim->AddEventHandler("e", [&] { fired = Frame(); });
  anim->Play("c");
  const int start = Frame();
  runner.RunFrames(10);
  anim->SetEnabled(false);
  runner.RunFrames(60);
  EXPECT_EQ(fired, -1);
  anim->SetEnabled(true);
  runner.RunFrames(30);
  // The event needs 30 enabled frames. Ten ran before the pause, the 60 disabled ones add nothing,
  // and 20 more complete it.
  EXPECT_EQ(fired, start + 10 + 60 + 20);
}

TEST_F(AnimatorTest, UnknownClipIsRefusedAndTheCurrentOneGoesOn) {
  anim->AddClip(Clip("c", 1.0, false));
  anim->Play("c");
  EXPECT_FALSE(anim->Play("missing"));
  EXPECT_EQ(anim->currentClip(), "c");
  EXPECT_FALSE(anim->LoadData("no_such_animator"));
}

TEST_F(AnimatorTest, SpeedScalesClipTime) {
  anim->AddClip(Clip("c", 1.0, false, {{"e", 0.5}}));
  anim->speed = 2;
  int fired = -1;
  anim->AddEventHandler("e", [&] { fired = Frame(); });
  anim->Play("c");
  const int start = Frame();
  runner.RunFrames(20);
  // At speed 2, clip time 0.5 s is reached after 0.25 s of game time, which is 15 frames.
  EXPECT_EQ(fired, start + 15);
}

}  // namespace
