/*
 * Checks the transform tree that game objects hang on: how world positions are composed, what
 * reparenting keeps, how siblings are ordered and how objects and components are found. The tests
 * build small trees with GameObject::Create and read the results directly, without running a
 * frame. The last test covers the vector helpers alone and needs no engine.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"

using namespace plat;

namespace {

// Reads the names in sibling order, so a whole ordering can be compared at once.
std::vector<std::string> ChildNames(Transform* t) {
  std::vector<std::string> out;
  for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject()->name);
  return out;
}

TEST_F(EngineTest, WorldPositionComposesScaleRotationAndOffset) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->localPosition = {10, 0, 0};
  parent->transform()->localScale = {2, 2, 1};
  parent->transform()->localRotationZ = 90;
  GameObject* child = GameObject::Create("C", parent->transform());
  child->transform()->localPosition = {1, 0, 0};
  // Scale comes first, then rotation, then offset: (1, 0) doubles to (2, 0), turns by 90 degrees
  // to (0, 2) and moves by 10 to (10, 2).
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  // The same steps undone: (12, 0) less the offset is (2, 0), turned back it is (0, -2), and
  // halved it is (0, -1).
  child->transform()->SetPosition({12, 0, 0});
  EXPECT_NEAR(child->transform()->localPosition.x, 0, 1e-5);
  EXPECT_NEAR(child->transform()->localPosition.y, -1, 1e-5);
  EXPECT_EQ(child->transform()->lossyScale(), Vector3(2, 2, 1));
}

TEST_F(EngineTest, SetParentKeepsWorldPositionUnlessAsked) {
  GameObject* a = GameObject::Create("A");
  a->transform()->localPosition = {5, 5, 0};
  GameObject* b = GameObject::Create("B");
  b->transform()->localPosition = {1, 1, 0};
  // The world position stays, so the local one is recomputed: 1 - 5 = -4.
  b->transform()->SetParent(a->transform());
  EXPECT_EQ(b->transform()->position(), Vector3(1, 1, 0));
  EXPECT_EQ(b->transform()->localPosition, Vector3(-4, -4, 0));
  GameObject* c = GameObject::Create("C");
  c->transform()->localPosition = {1, 1, 0};
  // With false the local position stays and the object jumps: 5 + 1 = 6.
  c->transform()->SetParent(a->transform(), false);
  EXPECT_EQ(c->transform()->position(), Vector3(6, 6, 0));
  // C is already a child of A, so this would close a loop in the tree.
  EXPECT_THROW(a->transform()->SetParent(c->transform()), std::invalid_argument);
}

TEST_F(EngineTest, SiblingOrderOperations) {
  GameObject* p = GameObject::Create("P");
  for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, p->transform());
  Transform* t = p->transform();
  t->Find("a")->SetAsLastSibling();
  EXPECT_THAT(ChildNames(t), ::testing::ElementsAre("b", "c", "d", "a"));
  t->Find("d")->SetAsFirstSibling();
  EXPECT_THAT(ChildNames(t), ::testing::ElementsAre("d", "b", "c", "a"));
  // The index counts after the object is taken out: d, b, c without "a", then "a" put in at 1.
  t->Find("a")->SetSiblingIndex(1);
  EXPECT_THAT(ChildNames(t), ::testing::ElementsAre("d", "a", "b", "c"));
  EXPECT_EQ(t->Find("b")->GetSiblingIndex(), 2);
  // An index past the end means the last place, here 3 of 0 to 3.
  t->Find("c")->SetSiblingIndex(99);
  EXPECT_EQ(t->Find("c")->GetSiblingIndex(), 3);
}

TEST_F(EngineTest, FindByNameAndPath) {
  GameObject* root = GameObject::Create("Root");
  GameObject* panel = GameObject::Create("Panel", root->transform());
  GameObject* button = GameObject::Create("Button", panel->transform());
  EXPECT_EQ(root->transform()->Find("Panel/Button"), button->transform());
  EXPECT_EQ(root->transform()->Find("Button"), nullptr);  // direct children only
  EXPECT_EQ(GameObject::Find("Root/Panel/Button"), button);
  // Unlike Transform::Find, a bare name here matches at any depth.
  EXPECT_EQ(GameObject::Find("Button"), button);
  // Only the panel is switched off, yet the button beneath it counts as inactive too.
  panel->SetActive(false);
  EXPECT_EQ(GameObject::Find("Button"), nullptr);                    // inactive objects are not found
  EXPECT_EQ(root->transform()->Find("Panel/Button"), button->transform());  // but transforms are
}

TEST_F(EngineTest, GetComponentInChildrenHonorsInactive) {
  struct Marker : Component {};
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root->transform());
  auto* m = child->AddComponent<Marker>();
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
  // The search upwards starts at the object itself, and finds the component although the object is
  // inactive.
  EXPECT_EQ(child->GetComponentInParent<Marker>(), m);
}

TEST(Vector, DistanceLerpAndNormalize) {
  EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5);
  EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 10}, 2), Vector2(10, 10));  // clamped
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 0.5f), Vector3(5, 0, 0));
  // A zero vector has no direction and stays zero instead of dividing by its length.
  EXPECT_EQ(Vector3().normalized(), Vector3());
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {10, 0}, 3), Vector2(3, 0));
}

}  // namespace
