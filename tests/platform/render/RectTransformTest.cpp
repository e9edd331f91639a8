/*
 * Checks how anchors, offsets, pivot, scale and rotation turn into screen or world rectangles, and
 * how the reference screen is fitted into windows of other shapes. The layout tests hang rects
 * under a canvas at the reference resolution of 1080 x 1920, so expected values read directly as
 * pixels, with y growing upwards from the bottom. The last test needs no canvas and checks the
 * scale and the centring bars for several window sizes.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/ScreenFit.h"

namespace plat {
namespace {

class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    // Sets the reference size before the canvas is made, since the expected numbers below assume
    // it.
    Screen::SetResolution(Screen::kReferenceWidth, Screen::kReferenceHeight);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    canvas = root->transform();
  }
  void TearDown() override { Engine::Get().Reset(); }

  RectTransform* Make(Transform* parent) {
    // A new rect is anchored at its parent's centre with a centred pivot; several tests rely on
    // these defaults.
    return GameObject::Create("rt", parent)->AddComponent<RectTransform>();
  }

  Transform* canvas = nullptr;
};

struct LayoutCase {
  const char* name;
  // The anchors are fractions of the parent, sizeDelta is added to the span between them, and
  // pivot is a fraction of the rect itself.
  Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot, scale;
  Rect expected;  // screen pixels, bottom-left origin
};

TEST_F(RectTransformTest, AnchorsPivotAndScalePlaceTheRectOnTheCanvas) {
  // In "moved", the anchor (540, 960) plus (100, -50) puts the pivot at (640, 910), and half of
  // 200 x 100 less gives the corner (540, 860). In "stretched with margins", the size is 1080 - 40
  // by 1920 - 100, the pivot is at (550, 960) and the corner at (30, 50). "mirrored" flips the
  // rect to the left of its pivot, yet the expected width stays positive.
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, {1, 1}, {440, 910, 200, 100}},
      {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, {0.5f, 0.5f}, {1, 1}, {540, 860, 200, 100}},
      {"lower-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0}, {1, 1}, {540, 960, 200, 100}},
      {"upper-right pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1}, {1, 1}, {340, 860, 200, 100}},
      {"top-left corner", {0, 1}, {0, 1}, {20, -20}, {100, 50}, {0, 1}, {1, 1}, {20, 1850, 100, 50}},
      {"stretched", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {0, 0, 1080, 1920}},
      {"stretched with margins", {0, 0}, {1, 1}, {10, 0}, {-40, -100}, {0.5f, 0.5f}, {1, 1}, {30, 50, 1040, 1820}},
      {"bottom bar", {0, 0}, {1, 0}, {0, 60}, {0, 120}, {0.5f, 0.5f}, {1, 1}, {0, 0, 1080, 120}},
      {"scaled about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0}, {2, 0.5f}, {540, 960, 400, 50}},
      {"mirrored", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0}, {-1, 1}, {340, 960, 200, 100}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case adds another rect to the same canvas; siblings do not influence each other's
    // layout.
    RectTransform* rt = Make(canvas);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    rt->pivot = c.pivot;
    rt->localScale() = Vector3(c.scale.x, c.scale.y, 1);
    Rect r = rt->GetScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
  }
}

TEST_F(RectTransformTest, ChildrenLayOutInsideTheirParentAndFollowItsMoves) {
  RectTransform* panel = Make(canvas);
  panel->sizeDelta = {400, 300};
  panel->anchoredPosition = {100, 0};
  RectTransform* child = Make(panel->transform());
  child->StretchToParent();
  // Offsets are measured from the parent's corners: 10 in from the left and 20 up from the bottom,
  // then 30 in from the right and 40 down from the top.
  child->SetOffsetMin({10, 20});
  child->SetOffsetMax({-30, -40});
  Rect r = child->GetScreenRect();
  // The panel's centre is at 540 + 100 = 640, its left edge at 440, and so the child starts at
  // 450.
  EXPECT_NEAR(r.x, 640 - 200 + 10, 1e-3f);
  EXPECT_NEAR(r.y, 960 - 150 + 20, 1e-3f);
  EXPECT_NEAR(r.width, 400 - 40, 1e-3f);
  EXPECT_NEAR(r.height, 300 - 60, 1e-3f);
  // Moving the parent through its Transform (as tweens do) carries the child.
  panel->transform()->localPosition = Vector3(-100, 50, 0);
  // The panel's centre is now 640 - 100 = 540 across and 960 + 50 = 1010 up: the Transform's
  // position adds to the anchored placement and does not replace it.
  EXPECT_NEAR(child->GetScreenRect().x, 540 - 200 + 10, 1e-3f);
  EXPECT_NEAR(child->GetScreenRect().y, 1010 - 150 + 20, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsReadBackWhatWasWrittenForAnyPivot) {
  // The offsets describe edges, so the pivot must not change what is read back; the third value is
  // uneven to catch mixed-up axes.
  for (Vector2 pivot : {Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{1, 0.25f}}) {
    RectTransform* rt = Make(canvas);
    rt->pivot = pivot;
    rt->StretchToParent();
    rt->SetOffsetMin({-15, 30});
    // Must leave the lower-left edges where the call before put them, whichever pivot is used.
    rt->SetOffsetMax({25, -5});
    EXPECT_NEAR(rt->offsetMin().x, -15, 1e-4f);
    EXPECT_NEAR(rt->offsetMin().y, 30, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().x, 25, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, -5, 1e-4f);
    // The width grows by 25 - (-15) = 40 and the height changes by -5 - 30 = -35.
    EXPECT_NEAR(rt->size().x, 1080 + 40, 1e-3f);
    EXPECT_NEAR(rt->size().y, 1920 - 35, 1e-3f);
    // Equal offsets shift without resizing (how the level view is moved).
    rt->SetOffsetMin({-300, 0});
    // Between the two calls the rect is 1405 wide, because the right edge still stands at 25; the
    // second call brings it back to 1080.
    rt->SetOffsetMax({-300, 0});
    EXPECT_NEAR(rt->GetScreenRect().x, -300, 1e-3f);
    EXPECT_NEAR(rt->size().x, 1080, 1e-3f);
  }
}

TEST_F(RectTransformTest, ContainsScreenPointFollowsRotation) {
  RectTransform* rt = Make(canvas);
  // Covers x 340 to 740 and y 940 to 980. After the quarter turn it covers x 520 to 560 and y 760
  // to 1160, so the two test points swap their results.
  rt->sizeDelta = {400, 40};
  EXPECT_TRUE(rt->ContainsScreenPoint({540 + 150, 960}));
  EXPECT_FALSE(rt->ContainsScreenPoint({540, 960 + 150}));
  rt->transform()->localRotationZ = 90;
  EXPECT_FALSE(rt->ContainsScreenPoint({540 + 150, 960}));
  EXPECT_TRUE(rt->ContainsScreenPoint({540, 960 + 150}));
}

TEST_F(RectTransformTest, WorldCanvasPlacesItsRectInTheWorld) {
  GameObject* w = GameObject::Create("WorldCanvas");
  auto* c = w->AddComponent<Canvas>();
  c->SetRenderMode(Canvas::RenderMode::WorldSpace);
  auto* crt = w->AddComponent<RectTransform>();
  crt->sizeDelta = {1000, 1000};
  w->transform()->localPosition = Vector3(3, -2, 0);
  // 100 canvas units make 1 world unit, so the label is 1 x 0.5 in the world and its centre lies 2
  // to the right of the canvas.
  w->transform()->localScale = Vector3(0.01f, 0.01f, 1);
  RectTransform* label = Make(w->transform());
  label->sizeDelta = {100, 50};
  label->anchoredPosition = {200, 0};
  Vector3 corners[4];
  label->GetWorldCorners(corners);
  // Corner 0 is the lower left and corner 2 the upper right: the label's centre is at x = 5, with
  // its edges at 4.5 and 5.5.
  EXPECT_NEAR(corners[0].x, 3 + 1.5f, 1e-4f);
  EXPECT_NEAR(corners[0].y, -2 - 0.25f, 1e-4f);
  EXPECT_NEAR(corners[2].x, 3 + 2.5f, 1e-4f);
  EXPECT_NEAR(corners[2].y, -2 + 0.25f, 1e-4f);
}

struct FitCase {
  int w, h;
  // The offsets are the bars on the left and top, in window pixels.
  float scale, offsetX, offsetY;
};

TEST(ScreenFitTest, ReferenceScreenFitsEveryWindowKeepingItsAspect) {
  Screen::SetResolution(Screen::kReferenceWidth, Screen::kReferenceHeight);
  // The smaller of the two ratios wins. For 800 x 960 these are 0.74 and 0.5, so the picture is
  // 540 wide and each side bar is (800 - 540) / 2 = 130.
  const FitCase cases[] = {
      {1080, 1920, 1, 0, 0},       {540, 960, 0.5f, 0, 0},   {1080, 1080, 0.5625f, 236.25f, 0},
      {800, 960, 0.5f, 130, 0},    {1080, 2400, 1, 0, 240},  {360, 640, 1.0f / 3.0f, 0, 0},
      {1920, 1080, 0.5625f, 656.25f, 0},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ScreenFit f = ScreenFit::ForOutput(c.w, c.h);
    EXPECT_NEAR(f.scale, c.scale, 1e-5f);
    EXPECT_NEAR(f.offsetX, c.offsetX, 1e-3f);
    EXPECT_NEAR(f.offsetY, c.offsetY, 1e-3f);
    // The canvas computes its factor separately and has to agree with the fit.
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.w, c.h), c.scale, 1e-5f);
    // The window's top-left picture corner is the logical top-left; the round trip is exact.
    Vector2 topLeft = f.ToLogical({c.offsetX, c.offsetY});
    EXPECT_NEAR(topLeft.x, 0, 1e-2f);
    // Window y grows downwards and logical y upwards, so the top of the picture is 1920 and not 0.
    EXPECT_NEAR(topLeft.y, 1920, 1e-2f);
    // The point may lie in a bar: at 1920 x 1080 its x is 576, left of the picture's edge at
    // 656.25. It must still come back unchanged, so neither conversion may clamp.
    Vector2 back = f.ToOutput(f.ToLogical({c.w * 0.3f, c.h * 0.7f}));
    EXPECT_NEAR(back.x, c.w * 0.3f, 1e-2f);
    EXPECT_NEAR(back.y, c.h * 0.7f, 1e-2f);
  }
}

}  // namespace
}  // namespace plat
