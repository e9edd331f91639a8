// One contact pass over a level-sized scene: towers of floors (triggers) with objects on
// them (solids) and a hero (kinematic body + trigger detector) walking across.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ContactListener2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Sits on the floors and on the hero, so enter and exit events have a receiver that does next to
// no work of its own.
struct Counter : plat::Component, plat::ContactListener2D {
  int n = 0;
  void OnTriggerEnter2D(plat::Collider2D*) override { ++n; }
  void OnTriggerExit2D(plat::Collider2D*) override { ++n; }
  void OnCollisionEnter2D(const plat::Collision2D&) override { ++n; }
  void OnCollisionExit2D(const plat::Collision2D&) override { ++n; }
};

// Two of the colliders are kept back for the hero and its detector. For 200 that leaves 198: four
// full towers of 8 floors with 4 objects each (160), then 7 full floors (35) and one floor with 2
// objects (3).
plat::GameObject* BuildLevel(int colliders) {
  using namespace plat;
  GameObject* root = GameObject::Create("Level");
  int made = 0;
  for (int tower = 0; made < colliders - 2; ++tower) {
    for (int floor = 0; floor < 8 && made < colliders - 2; ++floor) {
      GameObject* f = GameObject::Create("Floor", root->transform());
      // The spacing exceeds the 400 by 280 floor size, leaving gaps of 50 and 14, so floors never
      // touch each other.
      f->transform()->localPosition = {tower * 450.0f, floor * 294.0f, 0};
      auto* fc = f->AddComponent<BoxCollider2D>();
      fc->size = {400, 280};
      fc->isTrigger = true;
      f->AddComponent<Counter>();
      ++made;
      for (int slot = 0; slot < 4 && made < colliders - 2; ++slot) {
        GameObject* o = GameObject::Create("Object", f->transform());
        // Centres at -120, -40, 40 and 120 with a width of 60 leave gaps of 20 and stay inside the
        // floor.
        o->transform()->localPosition = {-120.0f + slot * 80.0f, 0, 0};
        o->AddComponent<BoxCollider2D>()->size = {60, 100};
        ++made;
      }
    }
  }
  GameObject* hero = GameObject::Create("Hero", root->transform());
  hero->AddComponent<Rigidbody2D>();
  hero->AddComponent<BoxCollider2D>()->size = {60, 120};
  hero->AddComponent<Counter>();
  // As a child of the hero it moves along whenever the benchmark sets the hero's position.
  GameObject* det = GameObject::Create("Detector", hero->transform());
  auto* dc = det->AddComponent<BoxCollider2D>();
  dc->isTrigger = true;
  dc->size = {20, 20};
  return hero;
}

void BM_PhysicsFixedStep(benchmark::State& state) {
  plat::Engine::Get().Reset();
  plat::GameObject* hero = BuildLevel(int(state.range(0)));
  float x = -200;
  for (auto _ : state) {
    x += 7.5f;  // a run step per fixed step, so contacts begin and end along the way
    // The walk runs from the left edge of the first tower to the right edge of the fifth (1800 +
    // 200) and starts over after 294 steps.
    if (x > 2000) x = -200;
    // At y 300 the hero spans 240 to 360, inside the second floor (154 to 434) and level with its
    // objects.
    hero->transform()->localPosition = {x, 300, 0};
    plat::Physics2D::Simulate();
  }
  state.counters["colliders"] = double(plat::Physics2D::colliderCount());
  plat::Engine::Get().Reset();
}
BENCHMARK(BM_PhysicsFixedStep)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
