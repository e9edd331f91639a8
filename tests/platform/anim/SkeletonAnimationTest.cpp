/*
 * Tests the track-based animation component: the order and frame of its events and completions,
 * queued animations, time scales, skins and loading by name. The fixture gives it a small parsed
 * set and two listeners that write each report into a shared log with its frame number. A test
 * starts an animation, calls Mark, runs frames and compares the whole log, so an extra or
 * misplaced report fails as surely as a missing one.
 */
#include <gmock/gmock.h>

#include "AnimFixture.h"
#include "platform/anim/SkeletonAnimation.h"

using namespace plat;
using ::testing::ElementsAre;

namespace {

// At 60 fps "atk" takes 30 frames with events at 15 and 30, "idle" 60 frames without events,
// "walk" 30 with an event at its very start, and "short" 6. The expected frames below are sums of
// these.
constexpr const char* kBody = R"({"animations":{
  "atk":{"duration":0.5,"events":{"active":0.25,"end":0.5}},
  "idle":{"duration":1.0},
  "walk":{"duration":0.5,"events":{"step":0.0}},
  "short":{"duration":0.1}},
  "skins":["default","skin_knight"]})";

class SkeletonTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    sa = GameObject::Create("Hero")->AddComponent<SkeletonAnimation>();
    sa->SetData(AnimationSet::Parse(kBody, "test"));
    // The listeners capture the fixture and read start when they are called, so a later Mark moves
    // the zero point for all following entries.
    sa->AddEventListener([this](const TrackEntry& e, const std::string& ev) {
      log.push_back(e.animationName + ":" + ev + "@" + std::to_string(Frame() - start));
    });
    sa->AddCompleteListener([this](const TrackEntry& e) {
      log.push_back(e.animationName + ":complete@" + std::to_string(Frame() - start));
    });
  }
  // Call it right after starting an animation and before running frames. Otherwise the logged
  // numbers still count from the earlier mark.
  void Mark() { start = Frame(); }
  SkeletonAnimation* sa = nullptr;
  int start = 0;
};

TEST_F(SkeletonTest, EventsThenCompletionOnTheirFramesAndTheNameStays) {
  ASSERT_TRUE(sa->SetAnimation(0, "atk", false));
  Mark();
  WaitProbe* probe = Probe(0.25f);
  runner.RunFrames(60);
  // An event on the last tick is reported before the completion of the same frame.
  EXPECT_THAT(log, ElementsAre("atk:active@15", "atk:end@30", "atk:complete@30"));
  EXPECT_EQ(probe->resumedFrame - start, 15);
  EXPECT_EQ(sa->AnimationName(), "atk");  // a finished clip holds its last pose
}

TEST_F(SkeletonTest, LoopingCompletesEveryCycleAndRefiresEvents) {
  sa->SetAnimation(0, "walk", true);
  Mark();
  runner.RunFrames(61);
  // At a loop boundary the old cycle completes first, then the time 0 event of the new cycle fires
  // on the same frame. On the very first cycle that event waits for frame 1.
  EXPECT_THAT(log, ElementsAre("walk:step@1", "walk:complete@30", "walk:step@30", "walk:complete@60", "walk:step@60"));
}

TEST_F(SkeletonTest, CompletionHandlerMayStartTheNextAnimation) {
  // The enemy pattern: after "atk" completes, go back to "idle".
  sa->AddCompleteListener([this](const TrackEntry& e) {
    if (e.animationName == "atk") sa->SetAnimation(0, "idle", true);
  });
  sa->SetAnimation(0, "atk", false);
  Mark();
  runner.RunFrames(31);
  EXPECT_EQ(sa->AnimationName(), "idle");
  runner.RunFrames(60);
  // "idle" is started inside the completion on frame 30 and needs 60 more frames, so it completes
  // at 90, within the 31 + 60 frames run.
  EXPECT_THAT(log, ElementsAre("atk:active@15", "atk:end@30", "atk:complete@30", "idle:complete@90"));
}

TEST_F(SkeletonTest, ReplacingTheAnimationInAnEventDropsTheRestOfTheOldOne) {
  sa->AddEventListener([this](const TrackEntry&, const std::string& ev) {
    if (ev == "active") sa->SetAnimation(0, "short", false);
  });
  sa->SetAnimation(0, "atk", false);
  Mark();
  runner.RunFrames(40);
  // "short" begins on frame 15 and lasts 6 frames, which gives 21. The "end" event and the
  // completion of "atk" would come at 30, and the run goes on to 40 to show that they are gone.
  EXPECT_THAT(log, ElementsAre("atk:active@15", "short:complete@21"));
}

TEST_F(SkeletonTest, AddAnimationQueuesAfterCompletionOrAfterADelay) {
  sa->SetAnimation(0, "atk", false);
  // With no delay given, the queued animation waits for the current one to complete: 30 + 6 = 36.
  sa->AddAnimation(0, "short", false);  // at atk's end
  Mark();
  runner.RunFrames(40);
  EXPECT_THAT(log, ElementsAre("atk:active@15", "atk:end@30", "atk:complete@30", "short:complete@36"));
  log.clear();

  sa->SetAnimation(0, "idle", true);
  // An explicit delay counts from the start of the current animation, so it cuts into the looping
  // "idle" at frame 30 instead of waiting for its cycle to end at 60.
  sa->AddAnimation(0, "atk", false, 0.5f);  // half a second after idle started
  Mark();
  runner.RunFrames(50);
  EXPECT_THAT(log, ElementsAre("atk:active@45"));  // 30 frames of idle, then 15 into atk
  EXPECT_EQ(sa->AnimationName(), "atk");

  sa->ClearTracks();
  log.clear();
  sa->AddAnimation(0, "short", false, 0.25f);  // empty track: starts after the delay
  Mark();
  runner.RunFrames(30);
  // The delay of 0.25 s takes 15 frames, then 6 for the clip.
  EXPECT_THAT(log, ElementsAre("short:complete@21"));
}

TEST_F(SkeletonTest, TimeScaleAndUnknownNames) {
  sa->timeScale = 0.5f;
  sa->SetAnimation(0, "atk", false);
  Mark();
  runner.RunFrames(30);
  // Half speed doubles the frames: track time 0.25 s is reached after 30. The same 0.25 is read
  // back from the track further down.
  EXPECT_THAT(log, ElementsAre("atk:active@30"));
  EXPECT_FALSE(sa->SetAnimation(0, "nope", true));
  EXPECT_EQ(sa->AnimationName(), "atk");
  auto cur = sa->GetCurrent(0);
  ASSERT_TRUE(cur.has_value());
  EXPECT_NEAR(cur->trackTime, 0.25, 1e-6);
  // A track that was never used gives an empty optional here. The direct accessors below answer
  // null and 0 for it.
  EXPECT_FALSE(sa->GetCurrent(3).has_value());
  // The copy-free view tells the same.
  ASSERT_NE(sa->CurrentClip(0), nullptr);
  EXPECT_EQ(sa->CurrentClip(0)->name, "atk");
  EXPECT_EQ(sa->CurrentTrackTime(0), cur->trackTime);
  EXPECT_EQ(sa->CurrentClip(3), nullptr);
  EXPECT_EQ(sa->CurrentTrackTime(3), 0);
}

TEST_F(SkeletonTest, GameTimeScaleZeroFreezesIt) {
  sa->SetAnimation(0, "atk", false);
  Mark();
  runner.RunFrames(10);
  Time::SetTimeScale(0);
  runner.RunFrames(60);
  Time::SetTimeScale(1);
  runner.RunFrames(5);
  // Frames are still counted while the game's time scale is 0, but the track stands still: 10 + 60
  // frozen + 5 = 75, with only 15 of them moving the clip.
  EXPECT_THAT(log, ElementsAre("atk:active@75"));
}

TEST_F(SkeletonTest, SkinsByName) {
  EXPECT_EQ(sa->skinName(), "default");
  EXPECT_TRUE(sa->SetSkin("skin_knight"));
  EXPECT_EQ(sa->skinName(), "skin_knight");
  // An unknown skin is refused, and the one set before stays in use.
  EXPECT_FALSE(sa->SetSkin("skin_ninja"));
  EXPECT_EQ(sa->skinName(), "skin_knight");
}

TEST_F(SkeletonTest, LoadsShippedDataByName) {
  auto* hero = GameObject::Create("Body")->AddComponent<SkeletonAnimation>("hero");
  EXPECT_TRUE(hero->SetAnimation(0, "pow_atk", false));
  EXPECT_TRUE(hero->HasSkin("skin_knight"));
  // A name without data still yields a usable component. It refuses every animation asked for here
  // and reports an empty name.
  auto* missing = GameObject::Create("Ghost")->AddComponent<SkeletonAnimation>("no_such_body");
  EXPECT_FALSE(missing->SetAnimation(0, "idle", true));
  EXPECT_EQ(missing->AnimationName(), "");
}

TEST_F(SkeletonTest, InactiveObjectDoesNotAdvance) {
  sa->SetAnimation(0, "atk", false);
  Mark();
  runner.RunFrames(10);
  sa->gameObject()->SetActive(false);
  runner.RunFrames(100);
  sa->gameObject()->SetActive(true);
  runner.RunFrames(5);
  // Like the frozen clock, an inactive object keeps its track time: 10 frames before, 100
  // inactive, 5 after.
  EXPECT_THAT(log, ElementsAre("atk:active@115"));
}

}  // namespace
