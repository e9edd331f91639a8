/*
 * Checks which contact callbacks a fixed physics step delivers, to which objects and in what
 * order. Tests place unit boxes through the fixture, run fixed steps and compare the shared text
 * log, whose order matters in every comparison. A table covers how a single pair begins and ends
 * contact; the separate tests below cover world boxes under nested parents, ordering across
 * several pairs, callbacks that disable objects or throw, point queries and scene loads.
 */
#include <gmock/gmock.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/engine/SceneManager.h"

using namespace plat;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Each case builds "A" (a kinematic mover) and "B", takes one fixed step, clears the log,
// then acts and steps again; the log of that second part is checked.
struct ContactCase {
  const char* label;
  // Sets up the scene. The order of creation matters, because the collider made first is the first
  // of its pair to be told.
  std::function<void(PhysicsTest&)> build;
  // The change under test, made between fixed steps and not from inside a callback.
  std::function<void(PhysicsTest&)> act;
  // Exact callback sequence of the first step; empty means the pair must not touch yet.
  std::vector<std::string> afterBuild;
  // Exact callback sequence of the two steps after act; empty means nothing may be reported again.
  std::vector<std::string> afterAct;
};

class Contacts : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(Contacts, ReportsBeginAndEndOnce) {
  const ContactCase& c = GetParam();
  c.build(*this);
  FixedStep();
  // TakeLog also empties the log, so the later check sees nothing from this step.
  EXPECT_THAT(TakeLog(), ElementsAreArray(c.afterBuild)) << c.label;
  c.act(*this);
  FixedStep();
  // The extra step proves that a change is reported once: a contact that began or ended in the
  // step before must not be logged again.
  FixedStep();
  EXPECT_THAT(TakeLog(), ElementsAreArray(c.afterAct)) << c.label;
  EXPECT_THAT(errors, IsEmpty());
}

// build and act are separate lambdas with no shared pointers, so act finds its objects by name.
GameObject* Obj(const char* name) { return GameObject::Find(name); }
// For cases where the second phase changes nothing, so its steps must stay silent.
void Nothing(PhysicsTest&) {}

// Boxes are 1 wide and high, so two of them overlap when their centres are less than 1 apart on
// both axes: (-0.9, 0.9) against (0, 0) overlaps by 0.1 each way, while centres exactly 1 apart
// share an edge and do not touch. When a contact changes kind, the old kind's exits come before
// the new kind's enters. Tests are named by index, since gtest names cannot hold the spaces and
// punctuation of the labels.
INSTANTIATE_TEST_SUITE_P(
    Table, Contacts,
    ::testing::Values(
        ContactCase{"trigger overlap begins once and stays silent",
                    [](PhysicsTest& t) { t.Mover("A", 0, 0), t.Box("B", 0.5f, 0, true); }, Nothing,
                    {"A:TriggerEnter:B", "B:TriggerEnter:A"}, {}},
        ContactCase{"moving apart ends the trigger contact",
                    [](PhysicsTest& t) { t.Mover("A", 0, 0), t.Box("B", 0.5f, 0, true); },
                    [](PhysicsTest&) { Obj("A")->transform()->localPosition = {5, 0, 0}; },
                    {"A:TriggerEnter:B", "B:TriggerEnter:A"},
                    {"A:TriggerExit:B", "B:TriggerExit:A"}},
        ContactCase{"moving into contact begins it",
                    [](PhysicsTest& t) { t.Mover("A", -3, 0), t.Box("B", 0, 0, true); },
                    [](PhysicsTest&) { Obj("A")->transform()->localPosition = {-0.9f, 0.9f, 0}; }, {},
                    {"A:TriggerEnter:B", "B:TriggerEnter:A"}},
        ContactCase{"a mover that jumps past another box to the far side still meets its new partner",
                    [](PhysicsTest& t) { t.Mover("A", 6, 0), t.Box("B", 0, 0, true), t.Box("C", 3, 0, true); },
                    [](PhysicsTest&) { Obj("A")->transform()->localPosition = {0.5f, 0, 0}; }, {},
                    {"A:TriggerEnter:B", "B:TriggerEnter:A"}},
        ContactCase{"boxes that only share an edge do not touch",
                    [](PhysicsTest& t) { t.Mover("A", 0, 0), t.Box("B", 1, 0, true); }, Nothing, {}, {}},
        ContactCase{"two solids make a collision",
                    [](PhysicsTest& t) { t.Mover("A", 0, 0), t.Box("B", 0, 0.5f); },
                    [](PhysicsTest&) { Obj("B")->transform()->localPosition = {0, 3, 0}; },
                    {"A:CollisionEnter:B", "B:CollisionEnter:A"},
                    {"A:CollisionExit:B", "B:CollisionExit:A"}},
        ContactCase{"disabling a collider ends its contacts for both sides",
                    [](PhysicsTest& t) { t.Mover("A", 0, 0), t.Box("B", 0.5f, 0, true); },
                    [](PhysicsTest&) { Obj("B")->GetComponent<BoxCollider2D>()->SetEnabled(false); },
                    {"A:TriggerEnter:B", "B:TriggerEnter:A"},
                    {"A:TriggerExit:B", "B:TriggerExit:A"}},
        ContactCase{"re-enabling a collider begins the contact again",
                    [](PhysicsTest& t) {
                      t.Mover("A", 0, 0), t.Box("B", 0.5f, 0, true);
                      // Switched off before the first step, so the overlap is not reported until
                      // act enables the collider.
                      Obj("B")->GetComponent<BoxCollider2D>()->SetEnabled(false);
                    },
                    [](PhysicsTest&) { Obj("B")->GetComponent<BoxCollider2D>()->SetEnabled(true); }, {},
                    {"A:TriggerEnter:B", "B:TriggerEnter:A"}},
        ContactCase{"deactivating an object: only the partner hears the end",
                    [](PhysicsTest& t) { t.Mover("A", 0, 0), t.Box("B", 0.5f, 0, true); },
                    [](PhysicsTest&) { Obj("B")->SetActive(false); },
                    {"A:TriggerEnter:B", "B:TriggerEnter:A"}, {"A:TriggerExit:B"}},
        ContactCase{"destroying an object ends its contacts",
                    [](PhysicsTest& t) { t.Mover("A", 0, 0), t.Box("B", 0, 0.5f); },
                    [](PhysicsTest&) { Destroy(Obj("B")); },
                    {"A:CollisionEnter:B", "B:CollisionEnter:A"}, {"A:CollisionExit:B"}},
        ContactCase{"turning a solid into a trigger swaps the contact kind",
                    [](PhysicsTest& t) { t.Mover("A", 0, 0), t.Box("B", 0.5f, 0); },
                    [](PhysicsTest&) { Obj("B")->GetComponent<BoxCollider2D>()->isTrigger = true; },
                    {"A:CollisionEnter:B", "B:CollisionEnter:A"},
                    {"A:CollisionExit:B", "B:CollisionExit:A", "A:TriggerEnter:B", "B:TriggerEnter:A"}},
        ContactCase{"two colliders without a body never touch",
                    [](PhysicsTest& t) { t.Box("A", 0, 0), t.Box("B", 0.5f, 0, true); }, Nothing, {}, {}},
        ContactCase{"a static body does not make a pair move",
                    [](PhysicsTest& t) {
                      static constexpr RigidbodyType2D kStatic = RigidbodyType2D::Static;
                      // B has no body and A's is static, so nothing in the pair counts as moving,
                      // although the boxes overlap by half.
                      t.Box("A", 0, 0, false, &kStatic), t.Box("B", 0.5f, 0, true);
                    },
                    Nothing, {}, {}},
        ContactCase{"the nearest body counts: a static one under a moving parent keeps the pair still",
                    [](PhysicsTest& t) {
                      static constexpr RigidbodyType2D kStatic = RigidbodyType2D::Static;
                      GameObject* parent = GameObject::Create("P");  // a body without a collider
                      parent->transform()->localPosition = {20, 0, 0};
                      // Keeps its default body type, which must count as moving for the second
                      // phase to produce a contact.
                      parent->AddComponent<Rigidbody2D>();
                      // Gives P a voice in the log: once A's collider belongs to P's body, P is
                      // told as well, right after A.
                      parent->AddComponent<ContactLog>(&t.log);
                      // With false the local position (0, 0) is kept, so A lands at world x = 20
                      // and overlaps B at 20.5. A's own static body hides the parent's until act
                      // disables it; then the parent's body is the nearest one.
                      t.Box("A", 0, 0, false, &kStatic)->transform()->SetParent(parent->transform(), false);
                      t.Box("B", 20.5f, 0, true);
                    },
                    [](PhysicsTest&) { Obj("A")->GetComponent<Rigidbody2D>()->SetEnabled(false); }, {},
                    {"A:TriggerEnter:B", "P:TriggerEnter:B", "B:TriggerEnter:A"}},
        ContactCase{"removing the body ends the contact",
                    [](PhysicsTest& t) { t.Mover("A", 0, 0), t.Box("B", 0.5f, 0, true); },
                    [](PhysicsTest&) { Obj("A")->GetComponent<Rigidbody2D>()->SetEnabled(false); },
                    {"A:TriggerEnter:B", "B:TriggerEnter:A"},
                    {"A:TriggerExit:B", "B:TriggerExit:A"}},
        ContactCase{"ignored layer pair does not touch",
                    [](PhysicsTest& t) {
                      t.Mover("A", 0, 0)->layer = 3;
                      t.Box("B", 0.5f, 0, true)->layer = 5;
                      // Ignored as (5, 3) here and allowed again as (3, 5) in act, so the setting
                      // has to work in either order.
                      Physics2D::IgnoreLayerCollision(5, 3);
                    },
                    [](PhysicsTest&) { Physics2D::IgnoreLayerCollision(3, 5, false); }, {},
                    {"A:TriggerEnter:B", "B:TriggerEnter:A"}},
        ContactCase{"offset and parent scale place the box in world space",
                    [](PhysicsTest& t) {
                      GameObject* parent = GameObject::Create("P");
                      parent->transform()->localScale = {2, 2, 1};
                      // B is created before A in this case, which is why B leads in the expected
                      // log.
                      GameObject* b = t.Box("B", 0, 0, true);
                      b->transform()->SetParent(parent->transform(), false);
                      b->GetComponent<BoxCollider2D>()->offset = {1, 0};  // world centre x = 2, half width 1
                      // B covers x from 1 to 3, so the boxes overlap by 0.1. Moving A to 3.6 makes
                      // it start at 3.1, clear of B.
                      t.Mover("A", 3.4f, 0);                               // reaches from 2.9 to 3.9
                    },
                    [](PhysicsTest&) { Obj("A")->transform()->localPosition = {3.6f, 0, 0}; },
                    {"B:TriggerEnter:A", "A:TriggerEnter:B"}, {"B:TriggerExit:A", "A:TriggerExit:B"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The contact pass works out world boxes in one walk up the parents: it must land exactly
// where the transform's own position and lossy scale put them, rotated and scaled parents included.
TEST_F(PhysicsTest, WorldBoxMatchesTheTransformUnderDeepRotatedScaledParents) {
  Transform* parent = nullptr;
  for (int i = 0; i < 6; ++i) {
    GameObject* g = GameObject::Create("L" + std::to_string(i), parent);
    // Every level gets a different offset and an uneven scale, so a factor that is skipped or
    // applied at the wrong level shifts the result.
    g->transform()->localPosition = {1.3f * float(i) - 2.1f, 0.7f - 0.45f * float(i), 0};
    g->transform()->localScale = {1.0f + 0.17f * float(i), 0.9f - 0.05f * float(i), 1};
    // Odd levels turn by 33, 99 and 165 degrees and even ones stay straight, which mixes both
    // kinds of parent in one chain.
    g->transform()->localRotationZ = i % 2 ? 33.0f * float(i) : 0.0f;
    parent = g->transform();
  }
  GameObject* leaf = Box("Leaf", 0.37f, -1.9f);
  // Keeps the local position, so the leaf goes through all six levels of the chain.
  leaf->transform()->SetParent(parent, false);
  auto* box = leaf->GetComponent<BoxCollider2D>();
  // A shifted, non-square box also brings the collider's own offset and size into the comparison.
  box->offset = {0.25f, -0.5f};
  box->size = {1.5f, 0.75f};
  const Bounds2D got = box->bounds();
  // The reference value: the same box built from the position and scale that the transform reports
  // itself.
  const Bounds2D want = box->BoxAt(leaf->transform()->position(), leaf->transform()->lossyScale());
  // Compared with EXPECT_EQ and not EXPECT_NEAR, so both ways of computing must give the same
  // floats; regrouping the arithmetic in one of them can fail here.
  EXPECT_EQ(got.min.x, want.min.x);
  EXPECT_EQ(got.min.y, want.min.y);
  EXPECT_EQ(got.max.x, want.max.x);
  EXPECT_EQ(got.max.y, want.max.y);
  // A mover placed on the leaf's box centre meets it in the contact pass.
  Mover("M", got.center().x, got.center().y);
  FixedStep();
  // Both boxes are solid, so this is a collision, and Leaf comes first as the older collider.
  EXPECT_THAT(TakeLog(), ElementsAre("Leaf:CollisionEnter:M", "M:CollisionEnter:Leaf"));
}

// Det at 0 overlaps F1 (0 to 1); at 2.6 it covers 2.1 to 3.1 and overlaps F2 (2.5 to 3.5) instead.
// Both changes fall into the same step. If the enter came first, the exit from F1 would wipe the
// name F2 just written.
TEST_F(PhysicsTest, ExitsComeBeforeEntersSoAHandOverEndsOnTheNewPartner) {
  // The detector slides from floor F1 to floor F2 in one step: the listener that tracks
  // "the floor under me" must end up with F2.
  GameObject* det = Mover("Det", 0, 0, true);
  Box("F1", 0.5f, 0);
  Box("F2", 3, 0);
  struct Under : Component, ContactListener2D {
    std::string floor;
    void OnTriggerEnter2D(Collider2D* o) override { floor = o->gameObject()->name; }
    // Clears without looking at which floor was left, which makes the result depend on the
    // delivery order.
    void OnTriggerExit2D(Collider2D*) override { floor.clear(); }
  };
  auto* under = det->AddComponent<Under>();
  FixedStep();
  EXPECT_EQ(under->floor, "F1");
  det->transform()->localPosition = {2.6f, 0, 0};
  FixedStep();
  EXPECT_EQ(under->floor, "F2");
  EXPECT_THAT(TakeLog(), ElementsAre("Det:TriggerEnter:F1", "F1:TriggerEnter:Det", "Det:TriggerExit:F1",
                                     "F1:TriggerExit:Det", "Det:TriggerEnter:F2", "F2:TriggerEnter:Det"));
}

// Colliders rank by creation: C, B, A, D. The touching pairs are therefore reported as C-A, B-A,
// A-D, and the older collider of each pair is told first. C, B and D overlap one another too, but
// none has a body, so those pairs stay silent.
TEST_F(PhysicsTest, SeveralEntersComeInColliderCreationOrder) {
  Box("C", 0.2f, 0, true);
  Box("B", 0.1f, 0, true);
  Mover("A", 0, 0);  // created last: highest id
  Box("D", -0.3f, 0, true);
  FixedStep();
  EXPECT_THAT(TakeLog(), ElementsAre("C:TriggerEnter:A", "A:TriggerEnter:C", "B:TriggerEnter:A", "A:TriggerEnter:B",
                                     "A:TriggerEnter:D", "D:TriggerEnter:A"));
}

TEST_F(PhysicsTest, ChildColliderReportsToItsBodyObjectToo) {
  // Hero has a body and a logger but no collider of its own, so its log lines can only come from
  // its children's contacts.
  GameObject* hero = GameObject::Create("Hero");
  hero->AddComponent<Rigidbody2D>();
  hero->AddComponent<ContactLog>(&log);
  GameObject* det = GameObject::Create("Detector", hero->transform());
  det->AddComponent<BoxCollider2D>()->isTrigger = true;
  det->AddComponent<ContactLog>(&log);
  GameObject* body = GameObject::Create("Body", hero->transform());
  // Body gets no logger, so its contact with Floor shows up through Hero and Floor alone.
  body->AddComponent<BoxCollider2D>();
  Box("Floor", 0.5f, 0, true);
  FixedStep();
  // The detector and the body share the hero's body, so they do not touch each other.
  EXPECT_THAT(TakeLog(), ElementsAre("Detector:TriggerEnter:Floor", "Hero:TriggerEnter:Floor",
                                     "Floor:TriggerEnter:Detector", "Hero:TriggerEnter:Floor",
                                     "Floor:TriggerEnter:Body"));
  // The detector has no body itself and resolves to the one on its parent.
  EXPECT_EQ(det->GetComponent<BoxCollider2D>()->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());
}

// Both pairs, A-B and A-C, are found in the same step. B's callback deactivates C while the A-C
// enter is still waiting, and that enter must then reach neither side.
TEST_F(PhysicsTest, CallbackThatDisablesThePartnerSkipsItsPendingEnter) {
  Mover("A", 0, 0);
  GameObject* b = Box("B", 0.5f, 0, true);
  GameObject* c = Box("C", -0.5f, 0, true);
  struct Killer : Component, ContactListener2D {
    GameObject* victim = nullptr;
    void OnTriggerEnter2D(Collider2D*) override {
      if (victim) victim->SetActive(false);
      // Cleared so that the deactivation happens once, however often the callback runs.
      victim = nullptr;
    }
  };
  b->AddComponent<Killer>()->victim = c;
  FixedStep();
  // B's enter runs first (lower id) and switches C off before C's enter is delivered.
  EXPECT_THAT(TakeLog(), ElementsAre("A:TriggerEnter:B", "B:TriggerEnter:A"));
  // Just A-B is left; the dropped A-C pair must not stay behind as a live contact.
  EXPECT_EQ(Physics2D::contactCount(), 1);
  EXPECT_FALSE(c->activeSelf());
}

TEST_F(PhysicsTest, ExceptionInACallbackIsReportedAndOthersStillRun) {
  struct Thrower : Component, ContactListener2D {
    void OnTriggerEnter2D(Collider2D*) override { throw std::runtime_error("boom"); }
  };
  GameObject* a = Mover("A", 0, 0);
  // Sits on A, whose side is notified before B's, so B's log line shows that the throw did not cut
  // the delivery short.
  a->AddComponent<Thrower>();
  Box("B", 0.5f, 0, true);
  FixedStep();
  EXPECT_THAT(TakeLog(), ElementsAre("A:TriggerEnter:B", "B:TriggerEnter:A"));
  // One throwing callback gives exactly one report, which carries the exception's text.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(PhysicsTest, OverlapPointHonoursLayersAndTriggers) {
  GameObject* a = Box("A", 0, 0);
  GameObject* b = Box("B", 0.2f, 0, true);
  b->layer = 4;
  // A covers x from -0.5 to 0.5 and B from -0.3 to 0.7, so the point 0.1 lies in both.
  EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}).size(), 2u);
  // The mask has one bit per layer; clearing bit 4 leaves out B and keeps A on its own layer.
  EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}, ~(1 << 4)), std::vector<Collider2D*>{a->GetComponent<Collider2D>()});
  Physics2D::SetQueriesHitTriggers(false);
  // With triggers left out, 0.1 still hits the solid A, while 0.6 lies inside the trigger B alone
  // and finds nothing.
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), a->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0}), nullptr);
  // Point queries include the border, unlike contacts, where a shared edge does not count.
  EXPECT_TRUE(a->GetComponent<Collider2D>()->OverlapPoint({0.5f, 0.5f}));  // border counts
}

}  // namespace

namespace {

TEST_F(PhysicsTest, ScenesBuiltWithCollidersKeepWorkingAcrossLoads) {
  // Each load builds a fresh level; the contact pass (made with the first collider, inside a
  // builder) has to survive the loads and see only the new level's colliders.
  static constexpr RigidbodyType2D kKinematic = RigidbodyType2D::Kinematic;
  // The builder runs again on each load and makes its boxes through this fixture, so both rounds
  // write to the same log.
  SceneManager::Register("Level", [this](Scene&) {
    Box("Hero", 0, 0, false, &kKinematic);
    Box("Floor", 0.5f, 0, true);
  });
  for (int round = 0; round < 2; ++round) {
    SceneManager::LoadScene("Level");
    FixedStep();
    // A second step, so a repeated enter would show up in the log.
    FixedStep();
    // Round 1 expects the same two lines: the old level's objects must add no exit callbacks while
    // they are replaced.
    EXPECT_THAT(TakeLog(), ElementsAre("Hero:TriggerEnter:Floor", "Floor:TriggerEnter:Hero")) << round;
    // Two and not four: the first level's colliders must be gone after the second load.
    EXPECT_EQ(Physics2D::colliderCount(), 2);
  }
  EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
