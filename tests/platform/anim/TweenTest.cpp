/*
 * Tests value, move and path tweens, the easing curves and the spline that paths follow. A tween
 * is made by a static function, configured by chained setters, and then advanced by the runner's
 * frames at 60 fps. The tests cover when it ends, which values it passes to its setter, and what
 * ends it early: a kill, a destroyed target, a destroyed linked object or a destroyed spline. The
 * last value must be exactly the target, and completion is reported once.
 */
#include <gmock/gmock.h>

#include "AnimFixture.h"
#include "platform/anim/Spline.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenRunner.h"

using namespace plat;
using ::testing::ElementsAre;

namespace {

class TweenTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    obj = GameObject::Create("Coin");
  }
  GameObject* obj = nullptr;
};

TEST_F(TweenTest, MoveEndsExactlyOnTheFrameAWaitOfItsLengthEnds) {
  obj->transform()->SetPosition({0.1f, 0.2f, 0});
  // Working out start + (goal - start) in floats can miss the goal by a rounding step. The exact
  // comparison below therefore needs the final frame to land on the goal value itself.
  const Vector3 goal{123.456f, -78.9f, 0.3f};
  int completedFrame = -1;
  Tween t = Tween::Move(obj->transform(), goal, 0.25).SetEase(Ease::Linear).OnComplete([&] { completedFrame = Frame(); });
  WaitProbe* probe = Probe(0.25f);
  const int start = Frame();
  // 0.25 s is 15 frames. After 14 the tween must still be running and short of the goal, so an
  // early finish is caught too.
  runner.RunFrames(14);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NE(obj->transform()->position(), goal);
  runner.RunFrames(1);
  EXPECT_EQ(obj->transform()->position(), goal);  // bit-exact, not nearly
  EXPECT_EQ(completedFrame, start + 15);
  EXPECT_EQ(probe->resumedFrame, completedFrame);
  EXPECT_FALSE(t.IsActive());
  runner.RunFrames(5);
  EXPECT_EQ(completedFrame, start + 15);  // once
}

TEST_F(TweenTest, LinearMoveIsHalfWayAtHalfTime) {
  Tween::MoveLocal(obj->transform(), {60, 0, 0}, 1.0).SetEase(Ease::Linear);
  runner.RunFrames(30);
  EXPECT_NEAR(obj->transform()->localPosition.x, 30, 1e-3);
}

TEST_F(TweenTest, IntValueCountsWithEveryUpdateAndEndsOnTheTarget) {
  std::vector<int> seen;
  int updates = 0;
  Tween::ValueInt(0, 100, 0.1, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
  runner.RunFrames(10);
  // frames at 1/60, 2/60, ... of 0.1 s: 16.7, 33.3, 50, 66.7, 83.3 -> rounded; the 6th frame is the end
  EXPECT_THAT(seen, ElementsAre(17, 33, 50, 67, 83, 100));
  // The update callback runs once per value, and the four frames left of the ten add nothing.
  EXPECT_EQ(updates, 6);
}

TEST_F(TweenTest, DelayTakesTheStartValueWhenItStarts) {
  obj->transform()->SetPosition({0, 0, 0});
  // The delay is 30 frames and the move another 30. The object is shifted to 5 on frame 10, and
  // the tween reads its start only on frame 30. At frame 45 it is half way from 5 to 10, which is
  // 7.5; a start read at creation would give 5.
  Tween t = Tween::Move(obj->transform(), {10, 0, 0}, 0.5).SetDelay(0.5).SetEase(Ease::Linear);
  runner.RunFrames(10);
  obj->transform()->SetPosition({5, 0, 0});  // moved by someone else during the delay
  EXPECT_FALSE(t.IsPlaying());
  runner.RunFrames(20 + 15);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_NEAR(obj->transform()->position().x, 7.5f, 1e-4);
  runner.RunFrames(15);
  EXPECT_EQ(obj->transform()->position().x, 10.0f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
  int completes = 0;
  float last = -1;
  Tween a = Tween::Value(0, 1, 1.0, [&](float v) { last = v; }).OnComplete([&] { ++completes; });
  runner.RunFrames(6);
  // A plain kill leaves the value where it was after 6 frames. The 70 frames that follow would
  // have been enough to finish the tween.
  a.Kill();
  float frozen = last;
  runner.RunFrames(70);
  EXPECT_EQ(last, frozen);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(bool(a));  // the handle still names the (dead) tween

  Tween b = Tween::Value(0, 1, 1.0, [&](float v) { last = v; }).OnComplete([&] { ++completes; });
  runner.RunFrames(3);
  // Kill(true) first applies the end value and calls the completion, then ends the tween.
  // Repeating it on the dead tween must not complete a second time.
  b.Kill(true);
  EXPECT_EQ(last, 1.0f);
  EXPECT_EQ(completes, 1);
  b.Kill(true);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(bool(Tween()));
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
  int completes = 0;
  Tween::Move(obj->transform(), {10, 0, 0}, 0.5).OnComplete([&] { ++completes; });
  int linked = 0;
  GameObject* owner = GameObject::Create("Label");
  // A move is tied to the transform it changes, but a value tween has no object of its own, so
  // SetLink names the one whose destruction ends it.
  Tween::ValueInt(0, 5, 0.5, [&](int) { ++linked; }).SetLink(owner).OnComplete([&] { ++completes; });
  runner.RunFrames(3);
  Destroy(obj);
  Destroy(owner);
  // The count is taken after Destroy, so a single setter call from here on fails the test. That
  // matters for setters that touch the destroyed object.
  int before = linked;
  runner.RunFrames(60);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(linked, before);
  // Both tweens must also leave the runner, not just fall silent.
  EXPECT_EQ(TweenRunner::activeCount(), 0);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  std::vector<float> restart, yoyo;
  Tween::Value(0, 1, 0.1, [&](float v) { restart.push_back(v); }).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
  Tween::Value(0, 1, 0.1, [&](float v) { yoyo.push_back(v); }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  runner.RunFrames(15);
  // Two cycles of 0.1 s are 12 frames with one value each, so index i holds the value of frame i +
  // 1. Index 5 is the boundary at 0.1 s, index 2 lies at 0.05 s and index 8 at 0.15 s.
  ASSERT_EQ(restart.size(), 12u);
  EXPECT_NEAR(restart[5], 0.0f, 1e-5);  // 0.1 s: next cycle begins at the start
  EXPECT_EQ(restart.back(), 1.0f);
  ASSERT_EQ(yoyo.size(), 12u);
  EXPECT_NEAR(yoyo[2], 0.5f, 1e-5);
  EXPECT_NEAR(yoyo[8], 0.5f, 1e-5);  // on the way back
  EXPECT_EQ(yoyo.back(), 0.0f);      // an even number of yoyo cycles ends at the start
}

TEST_F(TweenTest, EndlessLoopKeepsGoingUntilKilled) {
  int n = 0;
  // A loop count of -1 never completes. The setter refers to the local n, so the tween is killed
  // before the test returns.
  Tween t = Tween::Value(0, 1, 0.1, [&](float) { ++n; }).SetLoops(-1, LoopType::Restart);
  runner.RunFrames(120);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(n, 120);
  t.Kill();
}

TEST_F(TweenTest, RealTimeTweenRunsAtTimeScaleZero) {
  float scaled = -1, real = -1;
  Tween::Value(0, 1, 0.5, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tween::Value(0, 1, 0.5, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0);
  runner.RunFrames(30);
  EXPECT_EQ(real, 1.0f);
  // The scaled tween shows 0 and not the initial -1: it did start and applied its start value,
  // then made no progress. SetUpdate(true) lets the other one run on real time and finish in 30
  // frames.
  EXPECT_EQ(scaled, 0.0f);
}

TEST_F(TweenTest, CallbackMayStartAnotherTween) {
  std::vector<std::string> order;
  // A value tween may have no setter at all and serve as a plain timer. The second one starts
  // inside the first one's completion on frame 3 and still takes its full 3 frames, so it does not
  // advance on the frame that created it.
  Tween::Value(0, 1, 0.05, nullptr).OnComplete([&] {
    order.push_back("first@" + std::to_string(Frame()));
    Tween::Value(0, 1, 0.05, nullptr).OnComplete([&] { order.push_back("second@" + std::to_string(Frame())); });
  });
  const int start = Frame();
  runner.RunFrames(10);
  EXPECT_THAT(order, ElementsAre("first@" + std::to_string(start + 3), "second@" + std::to_string(start + 6)));
}

struct EaseCase {
  Ease ease;
  double at, expected;
};
class Easing : public ::testing::TestWithParam<EaseCase> {};
TEST_P(Easing, Curve) { EXPECT_NEAR(EaseCurve::Evaluate(GetParam().ease, GetParam().at), GetParam().expected, 1e-9); }
// Worked values: StrongInOut at 0.25 is 16 * 0.25^5 = 0.015625, and InOutQuart at 0.75 is 1 -
// 0.0625 / 2 = 0.96875. OutBack and InBack must still meet their end points exactly, and the last
// row shows that input beyond 1 gives the end value.
INSTANTIATE_TEST_SUITE_P(Table, Easing,
                         ::testing::Values(EaseCase{Ease::Linear, 0.3, 0.3}, EaseCase{Ease::StrongInOut, 0.5, 0.5},
                                           EaseCase{Ease::StrongInOut, 0.25, 16 * std::pow(0.25, 5)},
                                           EaseCase{Ease::InOutQuart, 0.75, 1 - std::pow(0.5, 4) / 2},
                                           EaseCase{Ease::Unset, 0.5, 0.75},  // the default: OutQuad
                                           EaseCase{Ease::OutBack, 1.0, 1.0}, EaseCase{Ease::InBack, 0.0, 0.0},
                                           EaseCase{Ease::InOutSine, 0.5, 0.5}, EaseCase{Ease::InOutQuint, 2.0, 1.0}));

TEST_F(TweenTest, SplineEndpointsAndMidpoint) {
  GameObject* g = GameObject::Create("spline");
  auto* spline = g->AddComponent<Spline>();
  spline->AddAnchor({0, 0, 0});
  spline->AddAnchor({100, 0, 0});
  EXPECT_EQ(spline->Evaluate(0.5), Vector3(50, 0, 0));  // no handles: a straight line
  spline->SetHandleIn(0, {300, 0, 0});  // mirrored: out of anchor 0 points to -300
  spline->SetHandleIn(1, {0, 80, 0});
  EXPECT_EQ(spline->Evaluate(0), Vector3(0, 0, 0));
  EXPECT_EQ(spline->Evaluate(1), Vector3(100, 0, 0));
  // B(0.5) = (p0 + 3 p1 + 3 p2 + p3) / 8 with p1 = (-300,0), p2 = (100,80)
  Vector3 mid = spline->Evaluate(0.5);
  // The outgoing handle of anchor 0 pulls the curve backwards: -500 / 8 = -62.5, left of both
  // anchors. In y only the second handle counts: 3 * 80 / 8 = 30.
  EXPECT_NEAR(mid.x, (0 - 900 + 300 + 100) / 8.0, 1e-3);
  EXPECT_NEAR(mid.y, (240) / 8.0, 1e-3);
  g->transform()->localScale = {0.5f, 0.5f, 1};  // handles are local: halved in world
  // Only the handle shrinks, from -300 to -150, while the anchors keep their positions. The sum
  // becomes -50 / 8 = -6.25.
  EXPECT_NEAR(spline->Evaluate(0.5).x, (0 - 450 + 300 + 100) / 8.0, 1e-3);
}

TEST_F(TweenTest, PathTweenFollowsTheSplineWithTheStrongCurveAndDiesWithIt) {
  GameObject* g = GameObject::Create("spline");
  auto* spline = g->AddComponent<Spline>();
  spline->AddAnchor({-200, 100, 0});
  spline->AddAnchor({300, 900, 0});
  spline->SetHandleIn(1, {500, 0, 0});
  // The coin is a child of the spline's object, so destroying that object in the completion also
  // removes the tween's own target. The runner must cope with this during its update.
  GameObject* coin = GameObject::Create("coin", g->transform());
  bool done = false;
  Vector3 atEnd;
  Tween::Path(coin->transform(), spline, 1.0).SetEase(Ease::StrongInOut).SetDelay(0.2).OnComplete([&] {
    done = true;
    // The position is copied here because the coin no longer exists when the test checks it.
    atEnd = coin->transform()->position();
    Destroy(g);  // takes the coin with it
  });
  // 12 frames of delay, then 30 of the 60 frames of movement.
  runner.RunFrames(12 + 30);
  Vector3 half = coin->transform()->position();
  EXPECT_NEAR(half.x, spline->Evaluate(0.5).x, 1e-3);  // the curve is symmetric: half time, half path
  runner.RunFrames(30);
  EXPECT_TRUE(done);
  EXPECT_EQ(atEnd, Vector3(300, 900, 0));
  EXPECT_EQ(GameObject::Find("spline"), nullptr);

  // A spline destroyed mid-way ends its tween without completion.
  GameObject* g2 = GameObject::Create("spline2");
  auto* s2 = g2->AddComponent<Spline>();
  s2->AddAnchor({0, 0, 0});
  s2->AddAnchor({1, 1, 0});
  // This coin is not under the spline's object and survives. Only the path is lost, and that alone
  // has to end the tween.
  GameObject* c2 = GameObject::Create("coin2");
  bool done2 = false;
  Tween::Path(c2->transform(), s2, 0.5).OnComplete([&] { done2 = true; });
  runner.RunFrames(5);
  Destroy(g2);
  runner.RunFrames(60);
  EXPECT_FALSE(done2);
}

}  // namespace
