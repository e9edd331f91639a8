/*
 * Checks which object a pointer press reaches and which callbacks follow until release. Tests
 * place boxes with Pad, inject events and run frames, since injected events are handled only when
 * a frame runs. The object picked at the press keeps the whole sequence. A table of small scenes
 * covers the picking rules, such as draw order, depth, bodies and layers, and the remaining tests
 * cover interface covers, destroyed or disabled targets and a missing camera.
 */
#include <gmock/gmock.h>

#include "InputFixture.h"
#include "platform/input/HierarchyOrder.h"
#include "platform/input/UiRaycastTarget.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace plat;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST_F(InputTest, DragSequenceGoesToThePressedObjectUntilRelease) {
  Pad("Hero", 0, 0);
  Pad("Other", 300, 0);
  Input::InjectPointerDown(SX(10), SY(0));
  runner.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::InjectPointerMove(SX(100), SY(0));
  // Two moves in one frame are both delivered, giving Drag@640 and Drag@740. The next frame has no
  // move and repeats the drag at 740.
  Input::InjectPointerMove(SX(200), SY(0));
  runner.RunFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  runner.RunFrames(1);  // held without a move
  Input::InjectPointerUp(SX(300), SY(0));  // over another object: still goes to the pressed one
  runner.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  runner.RunFrames(1);
  // The button-up state lasts for a single frame, as the button-down state does above.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_THAT(log, ElementsAre("Hero:Down@550", "Hero:Drag@640", "Hero:Drag@740", "Hero:Drag@740", "Hero:Up@840"));
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(InputTest, TapReleasedOverTheSameObjectIsAButtonClick) {
  Pad("Floor", 0, 0);
  Input::InjectPointerDown(SX(0), SY(0));
  // Press and release in the same frame are both handled, in order. The release lies 5 units off
  // centre, well inside the box's half width of 50.
  Input::InjectPointerUp(SX(5), SY(5));
  runner.RunFrames(1);
  EXPECT_THAT(log, ElementsAre("Floor:Down@540", "Floor:Up@545", "Floor:UpAsButton@545"));
}

TEST_F(InputTest, PressOnNothingReachesNoOne) {
  Pad("Floor", 0, 0);
  // The box reaches only 50 units from the centre, so this press hits nothing. Moving onto the box
  // while held doesn't make it the target.
  Input::InjectPointerDown(SX(400), SY(400));
  Input::InjectPointerMove(SX(0), SY(0));
  Input::InjectPointerUp(SX(0), SY(0));
  runner.RunFrames(2);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(InputTest, ModalInterfaceCoverKeepsPressesFromTheWorldBeneath) {
  Pad("Floor", 0, 0);
  auto* cover = GameObject::Create("Dim")->AddComponent<UiRaycastTarget>();
  // In screen pixels, covering the whole screen.
  cover->rect = {0, 0, 1080, 1920};
  struct Case {
    bool blocks, hittable;
    bool reaches;
  };
  // The cover stops a press only when it is both hittable and set to block the world. Either flag
  // alone lets the pick through.
  for (const Case c : {Case{false, true, true}, Case{true, true, false}, Case{true, false, true}}) {
    cover->blocksWorld = c.blocks;
    cover->raycastTarget = c.hittable;
    EXPECT_EQ(Input::PickObject({SX(0), SY(0)}) != nullptr, c.reaches) << c.blocks << c.hittable;
  }
  cover->raycastTarget = true;
  cover->blocksWorld = true;
  log.clear();
  Input::InjectPointerDown(SX(0), SY(0));
  Input::InjectPointerUp(SX(0), SY(0));
  runner.RunFrames(1);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(InputTest, ObjectDestroyedWhileHeldGetsNoFurtherCalls) {
  GameObject* g = Pad("Hero", 0, 0);
  Input::InjectPointerDown(SX(0), SY(0));
  runner.RunFrames(1);
  // The pointer is still held here, so input has to let go of the object rather than call into it
  // on release.
  Destroy(g);
  runner.RunFrames(1);
  Input::InjectPointerUp(SX(0), SY(0));
  runner.RunFrames(1);
  EXPECT_THAT(log, ElementsAre("Hero:Down@540"));  // marked for destruction: no drag, no release
}

TEST_F(InputTest, DisabledListenerIsSkipped) {
  GameObject* g = Pad("Hero", 0, 0);
  // The box can still be hit. Only the component that would get the call is switched off.
  g->GetComponent<PointerLog>()->SetEnabled(false);
  Input::InjectPointerDown(SX(0), SY(0));
  runner.RunFrames(1);
  EXPECT_THAT(log, IsEmpty());
}

struct PickCase {
  const char* label;
  // Called with the fixture before the press, and must leave the expected object on top at world
  // (0, 0).
  std::function<void(InputTest&)> build;
  const char* expected;  // name of the object that gets the press
};

class Pick : public InputTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(Pick, PressGoesToTheTopmostObject) {
  GetParam().build(*this);
  Input::InjectPointerDown(SX(0), SY(0));
  runner.RunFrames(1);
  // Exactly one entry: the objects underneath must not hear of the press.
  ASSERT_EQ(log.size(), 1u) << GetParam().label;
  EXPECT_EQ(log[0], std::string(GetParam().expected) + ":Down@540") << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pick,
    ::testing::Values(
        PickCase{"a child is drawn over its parent",
                 [](InputTest& t) {
                   GameObject* floor = t.Pad("Floor", 0, 0, 400);
                   t.Pad("Hero", 0, 0, 100, floor->transform());
                 },
                 "Hero"},
        PickCase{"a later sibling is drawn over an earlier one",
                 [](InputTest& t) {
                   t.Pad("First", 0, 0);
                   t.Pad("Second", 0, 0);
                 },
                 "Second"},
        PickCase{"sibling order, not creation order, decides",
                 [](InputTest& t) {
                   Transform* canvas = GameObject::Create("Canvas")->transform();
                   t.Pad("First", 0, 0, 100, canvas);
                   // Created last but moved to the front of the list, so First is now the later
                   // sibling and is drawn on top.
                   t.Pad("Second", 0, 0, 100, canvas)->transform()->SetAsFirstSibling();
                 },
                 "First"},
        PickCase{"a nearer z wins over the draw order",
                 [](InputTest& t) {
                   // The camera sits at z = -10, so -1 is nearer to it than 0. Far is the later
                   // root and would win on draw order alone.
                   t.Pad("Near", 0, 0)->transform()->localPosition.z = -1;
                   t.Pad("Far", 0, 0);
                 },
                 "Near"},
        PickCase{"a collider on a body's child sends to the body's object",
                 [](InputTest& t) {
                   // The hero's own box spans 450 to 550 and is nowhere near the press. Only the
                   // detector's box is hit, and it has no listener, so the call has to travel to
                   // the object with the body.
                   GameObject* hero = t.Pad("Hero", 500, 500);
                   hero->AddComponent<Rigidbody2D>();
                   GameObject* det = GameObject::Create("Detector", hero->transform());
                   det->transform()->SetPosition({0, 0, 0});
                   det->AddComponent<BoxCollider2D>()->size = {50, 50};
                 },
                 "Hero"},
        PickCase{"the ignore-raycast layer is not pickable",
                 [](InputTest& t) {
                   t.Pad("Under", 0, 0);
                   // Glass comes later and would be on top, so Under gets the press only if the
                   // layer is skipped.
                   t.Pad("Glass", 0, 0)->layer = Physics2D::kIgnoreRaycastLayer;
                 },
                 "Under"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(InputTest, HierarchyOrderPutsDescendantsAboveAndLaterRootsAbove) {
  GameObject* a = GameObject::Create("A");
  GameObject* a1 = GameObject::Create("A1", a->transform());
  GameObject* b = GameObject::Create("B");
  EXPECT_TRUE(HierarchyOrder::Above(a1, a));
  EXPECT_FALSE(HierarchyOrder::Above(a, a1));
  // Root order decides before depth: everything under B lies above everything under A.
  EXPECT_TRUE(HierarchyOrder::Above(b, a1));
  // An object is not above itself, which a strict sort order requires.
  EXPECT_FALSE(HierarchyOrder::Above(a, a));
}

TEST_F(InputTest, WithoutACameraNothingIsPicked) {
  Pad("Floor", 0, 0);
  Destroy(camera);
  // Lets the destruction finish, so the press below meets a world with no camera to turn pixels
  // into world points.
  runner.RunFrames(1);
  Input::InjectPointerDown(SX(0), SY(0));
  runner.RunFrames(1);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(Input::PickObject({SX(0), SY(0)}), nullptr);
}

}  // namespace
