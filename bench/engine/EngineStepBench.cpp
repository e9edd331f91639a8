#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

class Mover : public plat::Component {
 public:
  void Update() override { transform()->localPosition.x += plat::Time::deltaTime(); }
  plat::Routine Waiting() {
    for (;;) co_await plat::Wait(1000.0f);
  }
};

// One frame with n objects, each with an Update component and a waiting routine.
void BM_EngineStep(benchmark::State& state) {
  plat::Engine& e = plat::Engine::Get();
  e.Reset();
  for (int i = 0; i < state.range(0); ++i) {
    auto* m = plat::GameObject::Create("obj")->AddComponent<Mover>();
    m->StartCoroutine(m->Waiting());
  }
  e.Step(1.0 / 60.0);  // Start runs here, not in the measured frames
  for (auto _ : state) e.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  e.Reset();
}
BENCHMARK(BM_EngineStep)->Arg(1000);

}  // namespace
