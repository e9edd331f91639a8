/*
 * Checks which UI elements lie under a screen point, filtered by layer mask, and the order in
 * which hits are listed. Element() builds a GameObject with a raycast target; a table of points
 * and masks runs against a fixed pair of them, and two further tests switch one element off and on
 * and nest one in another.
 */
#include <gmock/gmock.h>

#include "InputFixture.h"
#include "platform/input/UiRaycast.h"
#include "platform/input/UiRaycastTarget.h"

using namespace plat;

namespace {

constexpr int kUiLayer = 5;

// The layer goes on the GameObject, the rect on the target. {100, 100, 200, 80} spans x from 100
// up to, but not including, 300.
UiRaycastTarget* Element(const char* name, Rect r, int layer = kUiLayer, Transform* parent = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->layer = layer;
  auto* t = g->AddComponent<UiRaycastTarget>();
  t->rect = r;
  return t;
}

struct OverCase {
  const char* label;
  Vector2 point;
  int mask;
  bool expected;
};

class OverUi : public InputTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(OverUi, TellsWhetherAnElementOfTheMaskIsUnderThePointer) {
  Element("Button", {100, 100, 200, 80});
  Element("Backdrop", {0, 0, 1080, 300}, 0);
  EXPECT_EQ(UiRaycast::IsPointerOverUI(GetParam().point, GetParam().mask), GetParam().expected) << GetParam().label;
}

// Masks hold one bit per layer: 1 << 5 picks the button, 1 << 0 the backdrop. The last row sets
// every bit, so only its position, y 1000 against a backdrop ending at 300, can make it miss.
INSTANTIATE_TEST_SUITE_P(Table, OverUi,
                         ::testing::Values(OverCase{"inside, on the layer", {150, 120}, 1 << kUiLayer, true},
                                           OverCase{"inside, other layer only", {150, 120}, 1 << 3, false},
                                           OverCase{"outside the button, over the backdrop", {500, 120}, 1 << kUiLayer, false},
                                           OverCase{"backdrop's layer in the mask", {500, 120}, 1 << 0, true},
                                           OverCase{"right edge is outside", {300, 120}, 1 << kUiLayer, false},
                                           OverCase{"above everything", {500, 1000}, -1, false}));

TEST_F(InputTest, HiddenOrPassThroughElementsAreNotHit) {
  UiRaycastTarget* b = Element("Button", {0, 0, 100, 100});
  EXPECT_TRUE(UiRaycast::IsPointerOverUI({50, 50}, 1 << kUiLayer));
  b->raycastTarget = false;
  EXPECT_FALSE(UiRaycast::IsPointerOverUI({50, 50}, 1 << kUiLayer));
  b->raycastTarget = true;
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(UiRaycast::IsPointerOverUI({50, 50}, 1 << kUiLayer));
  b->gameObject()->SetActive(true);
  EXPECT_TRUE(UiRaycast::IsPointerOverUI({50, 50}, 1 << kUiLayer));
}

TEST_F(InputTest, RaycastAllListsTopmostFirstAndUsesThePointer) {
  GameObject* panel = Element("Panel", {0, 0, 500, 500})->gameObject();
  Element("Child", {0, 0, 100, 100}, kUiLayer, panel->transform());
  auto hits = UiRaycast::RaycastAll({50, 50});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->gameObject()->name, "Child");
  EXPECT_EQ(hits[1]->gameObject()->name, "Panel");

  // The overload without a point reads the pointer, so a press is injected and a frame run first.
  Input::InjectPointerDown(50, 50);
  runner.RunFrames(1);
  EXPECT_TRUE(UiRaycast::IsPointerOverUI(1 << kUiLayer));
  EXPECT_TRUE(UiRaycast::IsInLayerMask(kUiLayer, 1 << kUiLayer));
  EXPECT_FALSE(UiRaycast::IsInLayerMask(kUiLayer, ~(1 << kUiLayer)));
}

}  // namespace
