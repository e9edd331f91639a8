/*
 * Pins the order in which the engine calls lifecycle methods, and what happens when objects are
 * created, enabled, moved or destroyed in the middle of that order. Most tests attach components
 * that write to the fixture's log, run some headless frames and compare the entries. Destroy only
 * marks its target, so a test runs a further frame before it expects the object to be gone. Later
 * tests cover component lookup, single instances, the clock and frame hooks.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"

using namespace plat;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// One row of the table: act drives the engine and fills the log, expected is the complete log
// afterwards, and label is printed when they differ.
struct LifecycleCase {
  const char* label;
  std::function<void(EngineTest&, std::vector<std::string>&)> act;
  std::vector<std::string> expected;
};

class LifecycleOrder : public EngineTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, CallsHooksInEngineOrder) {
  GetParam().act(*this, log);
  // Compares the whole log, so an extra call fails the case just as a missing one does.
  EXPECT_THAT(log, ElementsAreArray(GetParam().expected)) << GetParam().label;
}

// On an active object Awake and OnEnable are logged inside AddComponent, before logFrames is set.
// That is early enough, because the flag matters only to the per-frame callbacks.
Recorder* AddRecorder(GameObject* g, std::vector<std::string>& log, bool frames = false) {
  auto* r = g->AddComponent<Recorder>(&log);
  r->logFrames = frames;
  return r;
}

// Cases are named by index because the labels contain spaces and punctuation, which test names may
// not.
INSTANTIATE_TEST_SUITE_P(
    Table, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{"add to active object, two frames (fixed step 0.02 s, frames 1/60 s)",
                      [](EngineTest& t, auto& log) {
                        // Frame 1 ends at about 0.0167 s, short of the 0.02 s step, so it has no
                        // FixedUpdate. Frame 2 reaches 0.0333 s and runs one, ahead of its Update.
                        AddRecorder(GameObject::Create("A"), log, true);
                        t.runner.RunFrames(2);
                      },
                      {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "A:FixedUpdate", "A:Update",
                       "A:LateUpdate"}},
        LifecycleCase{"add to inactive object: nothing until it is activated",
                      [](EngineTest& t, auto& log) {
                        GameObject* g = GameObject::Create("A");
                        g->SetActive(false);
                        AddRecorder(g, log);
                        t.runner.RunFrames(1);
                        // The marker shows that the frame before it logged nothing.
                        log.push_back("--");
                        g->SetActive(true);
                        t.runner.RunFrames(1);
                      },
                      {"--", "A:Awake", "A:OnEnable", "A:Start"}},
        LifecycleCase{"disabled component: Awake only, OnEnable and Start when enabled",
                      [](EngineTest& t, auto& log) {
                        GameObject* g = GameObject::Create("A");
                        auto* r = g->AddComponent<Recorder>(&log);
                        // AddComponent has already run Awake and OnEnable, so disabling adds an
                        // OnDisable. Start has not run yet and is held back until the component is
                        // enabled again.
                        r->SetEnabled(false);
                        t.runner.RunFrames(1);
                        r->SetEnabled(true);
                        t.runner.RunFrames(1);
                      },
                      {"A:Awake", "A:OnEnable", "A:OnDisable", "A:OnEnable", "A:Start"}},
        LifecycleCase{"destroy: OnDisable then OnDestroy at the end of the frame",
                      [](EngineTest& t, auto& log) {
                        GameObject* g = GameObject::Create("A");
                        AddRecorder(g, log);
                        t.runner.RunFrames(1);
                        Destroy(g);
                        // Sits between Destroy and the next frame, proving that Destroy itself
                        // calls nothing.
                        log.push_back("--");
                        t.runner.RunFrames(1);
                      },
                      {"A:Awake", "A:OnEnable", "A:Start", "--", "A:OnDisable", "A:OnDestroy"}},
        LifecycleCase{"destroy of a never-active object: no OnDestroy (Awake never ran)",
                      [](EngineTest& t, auto& log) {
                        GameObject* g = GameObject::Create("A");
                        g->SetActive(false);
                        AddRecorder(g, log);
                        Destroy(g);
                        t.runner.RunFrames(1);
                      },
                      {}},
        LifecycleCase{"pause, resume and quit reach awake components",
                      [](EngineTest& t, auto& log) {
                        AddRecorder(GameObject::Create("A"), log);
                        t.runner.RunFrames(1);
                        Engine::Get().Pause(true);
                        Engine::Get().Pause(true);  // no change, no call
                        Engine::Get().Pause(false);
                        // Quit tears the objects down within the call: Quit, OnDisable and
                        // OnDestroy are all logged without another frame.
                        Engine::Get().Quit();
                      },
                      {"A:Awake", "A:OnEnable", "A:Start", "A:Pause", "A:Resume", "A:Quit", "A:OnDisable",
                       "A:OnDestroy"}},
        LifecycleCase{"Instantiate wakes the whole tree after it is built, parents first",
                      [](EngineTest&, auto& log) {
                        // Outside Instantiate, AddComponent on an active object would wake the
                        // recorder on the spot. Here "built root" comes first in the log, which
                        // shows that waking is held back until the template has returned.
                        Template t = [&log](Transform* parent) {
                          GameObject* root = GameObject::Create("Root", parent);
                          root->AddComponent<Recorder>(&log);
                          log.push_back("built root");
                          GameObject* child = GameObject::Create("Child", root->transform());
                          child->AddComponent<Recorder>(&log);
                          return root;
                        };
                        Instantiate(t);
                      },
                      {"built root", "Root:Awake", "Root:OnEnable", "Child:Awake", "Child:OnEnable"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(EngineTest, DeactivatingParentCascadesToActiveChildrenOnly) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent->transform());
  GameObject* off = GameObject::Create("Off", parent->transform());
  // Switched off before its recorder is added, so that recorder has not had its Awake when the
  // test reaches its last step.
  off->SetActive(false);
  AddRecorder(parent, log);
  AddRecorder(child, log);
  AddRecorder(off, log);
  // Drops the Awake and OnEnable entries that adding the recorders produced.
  log.clear();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // activeSelf is the object's own switch, which a parent does not change; activeInHierarchy also
  // depends on the parents.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_THAT(log, ElementsAre("P:OnDisable", "C:OnDisable"));

  log.clear();
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_FALSE(off->activeInHierarchy());
  // Coming back gives OnEnable without a second Awake, and Off stays silent because its own switch
  // is still off.
  EXPECT_THAT(log, ElementsAre("P:OnEnable", "C:OnEnable"));

  log.clear();
  off->SetActive(true);  // first activation: Awake now
  EXPECT_THAT(log, ElementsAre("Off:Awake", "Off:OnEnable"));
}

TEST_F(EngineTest, ReparentingUnderInactiveParentDisables) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  GameObject* g = GameObject::Create("G");
  AddRecorder(g, log);
  log.clear();
  // Moving under an inactive parent disables within the call, as SetActive(false) would; no frame
  // is needed.
  g->transform()->SetParent(hidden->transform());
  EXPECT_FALSE(g->activeInHierarchy());
  EXPECT_THAT(log, ElementsAre("G:OnDisable"));
}

TEST_F(EngineTest, OnEnableThatDeactivatesItsObjectStopsTheCascade) {
  struct SelfOff : Component {
    void OnEnable() override { gameObject()->SetActive(false); }
  };
  GameObject* g = GameObject::Create("G");
  g->SetActive(false);
  // Must be added before the recorder. Components wake in the order they were added, so SelfOff
  // turns the object off before the recorder's turn, and the recorder does not even get Awake.
  g->AddComponent<SelfOff>();
  AddRecorder(g, log);
  g->SetActive(true);
  EXPECT_FALSE(g->activeInHierarchy());
  // The recorder was never enabled, so it gets no OnDisable either.
  EXPECT_THAT(log, ElementsAre());
}

TEST_F(EngineTest, DeferredDestroyKeepsObjectUntilEndOfFrameThenRefIsNull) {
  GameObject* g = GameObject::Create("G");
  auto* c = g->AddComponent<Recorder>(&log);
  Ref<GameObject> ref = g;
  Ref<Recorder> cref = c;
  Ref<Transform> tref = g->transform();
  Destroy(g);
  EXPECT_TRUE(ref);  // still there within the frame
  EXPECT_TRUE(g->isDestroying());
  // Lookup by name already skips an object marked for destruction, although references to it still
  // hold.
  EXPECT_EQ(GameObject::Find("G"), nullptr);
  runner.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_FALSE(tref);
  EXPECT_EQ(Engine::Get().objectCount(), 0u);
}

TEST_F(EngineTest, DestroyWithDelayUsesGameTime) {
  GameObject* g = GameObject::Create("G");
  Ref<GameObject> ref = g;
  Destroy(g, 0.5f);
  // 29 frames make about 0.483 s, just short of the delay.
  runner.RunFrames(29);
  EXPECT_TRUE(ref);
  runner.RunFrames(1);  // frame 30: t = 0.5 s
  EXPECT_FALSE(ref);
}

TEST_F(EngineTest, DestroyingParentTakesChildrenAndDetachesFromGrandparent) {
  GameObject* top = GameObject::Create("Top");
  GameObject* mid = GameObject::Create("Mid", top->transform());
  GameObject* leaf = GameObject::Create("Leaf", mid->transform());
  Ref<GameObject> leafRef = leaf;
  // Only the middle object is marked; its child goes with it, and its parent drops it from the
  // child list.
  Destroy(mid);
  runner.RunFrames(1);
  EXPECT_FALSE(leafRef);
  EXPECT_EQ(top->transform()->childCount(), 0);
}

TEST_F(EngineTest, DestroyingComponentAloneKeepsObject) {
  GameObject* g = GameObject::Create("G");
  auto* r = AddRecorder(g, log);
  Ref<Recorder> ref = r;
  Destroy(r);
  runner.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
  // Zero because the transform, which the object still has, is not counted as a component.
  EXPECT_EQ(g->componentCount(), 0);
  // There is no Start, since the recorder was destroyed before its first frame.
  EXPECT_THAT(log, ElementsAre("G:Awake", "G:OnEnable", "G:OnDisable", "G:OnDestroy"));
}

// GetComponent remembers its answers per type; each must follow the component list as it changes.
struct Listens {
  virtual ~Listens() = default;
};
// Listens is not a Component, so finding a Heard through it means casting sideways from one base
// to the other.
struct Heard : Component, Listens {};

TEST_F(EngineTest, GetComponentFollowsAddsAndDestroys) {
  GameObject* g = GameObject::Create("G");
  // Asking before anything is added makes the empty answers the remembered ones; the additions
  // below must replace them.
  EXPECT_EQ(g->GetComponent<Heard>(), nullptr);
  EXPECT_EQ(g->GetComponent<Listens>(), nullptr);
  auto* r = AddRecorder(g, log);
  auto* h = g->AddComponent<Heard>();
  EXPECT_EQ(g->GetComponent<Heard>(), h);
  EXPECT_EQ(g->GetComponent<Listens>(), static_cast<Listens*>(h));  // a cross-cast answer
  EXPECT_EQ(g->GetComponent<Component>(), r);                       // the first one
  Destroy(r);
  EXPECT_EQ(g->GetComponent<Component>(), r);  // gone only at the end of the frame
  runner.RunFrames(1);
  // With the recorder gone, the first remaining component becomes the answer.
  EXPECT_EQ(g->GetComponent<Component>(), h);
  Destroy(h);
  runner.RunFrames(1);
  EXPECT_EQ(g->GetComponent<Heard>(), nullptr);
  EXPECT_EQ(g->GetComponent<Listens>(), nullptr);
  // The search that includes parents must not return the destroyed recorder either.
  EXPECT_EQ(g->GetComponentInParent<Recorder>(), nullptr);
}

// A component without an Update, enabled by an earlier one's Update, starts at its own place in
// that pass, so its LateUpdate runs in the same frame; one before the enabler waits a frame.
struct Sleeper : Component {
  std::vector<std::string>* log = nullptr;
  void Start() override { log->push_back(name() + ":Start"); }
  void LateUpdate() override { log->push_back(name() + ":LateUpdate"); }
};
// Enables its targets from inside an Update pass, once: the list is emptied afterwards, so later
// frames only log.
struct Waker : Component {
  std::vector<std::string>* log = nullptr;
  std::vector<Component*> targets;
  void Update() override {
    log->push_back("Waker:Update");
    for (Component* t : targets) t->SetEnabled(true);
    targets.clear();
  }
};

TEST_F(EngineTest, ComponentEnabledDuringUpdateStartsAtItsPlaceInThatPass) {
  auto sleeper = [&](const char* name) {
    auto* s = GameObject::Create(name)->AddComponent<Sleeper>();
    // Setting the log after AddComponent is early enough, because Sleeper has no Awake or OnEnable
    // that would use it.
    s->log = &log;
    s->SetEnabled(false);
    return s;
  };
  // Creation order gives each component its place in the pass: Before, then the waker, then After.
  Sleeper* before = sleeper("Before");
  auto* w = GameObject::Create("W")->AddComponent<Waker>();
  w->log = &log;
  Sleeper* after = sleeper("After");
  w->targets = {before, after};
  // In frame 1 the waker enables both. After is still ahead in the pass, so it starts and gets its
  // LateUpdate; the place of Before has already gone by. In frame 2 Before starts ahead of the
  // waker's Update, and both then get LateUpdate in creation order.
  runner.RunFrames(2);
  EXPECT_THAT(log, ElementsAre("Waker:Update", "After:Start", "After:LateUpdate",  //
                               "Before:Start", "Waker:Update", "Before:LateUpdate", "After:LateUpdate"));
}

// Spawns and destroys objects from Update; the iteration must stay safe and new
// components must start before their first Update, at the latest in the next frame.
struct Spawner : Component {
  std::vector<std::string>* log = nullptr;
  GameObject* victim = nullptr;
  int frame = 0;
  void Update() override {
    ++frame;
    // Spawns in the first frame only, so the final object count stays predictable.
    if (frame == 1) {
      if (victim) Destroy(victim);
      for (int i = 0; i < 50; ++i) {  // forces the component list to grow mid-iteration
        auto* r = GameObject::Create("N" + std::to_string(i))->AddComponent<Recorder>(log);
        // Only N0 logs its frame callbacks; the other 49 are there for their number.
        r->logFrames = i == 0;
      }
    }
  }
};

TEST_F(EngineTest, CreateAndDestroyDuringUpdateIsSafe) {
  GameObject* spawner = GameObject::Create("S");
  auto* s = spawner->AddComponent<Spawner>();
  s->log = &log;
  GameObject* victim = GameObject::Create("V");  // after the spawner: it would update later this frame
  auto* vr = victim->AddComponent<Recorder>(&log);
  vr->logFrames = true;
  s->victim = victim;
  // Frame 1 spawns the objects and marks the victim; frame 2 is the first in which N0 can get a
  // frame callback.
  runner.RunFrames(2);
  std::vector<std::string> n0, v;
  // Entries of many objects are interleaved, so those of N0 and V are picked out by prefix. rfind
  // with position 0 matches only at the start of the string.
  for (auto& e : log) {
    if (e.rfind("N0:", 0) == 0) n0.push_back(e);
    if (e.rfind("V:", 0) == 0) v.push_back(e);
  }
  // The victim was marked in frame 1 before its turn: no Update after that.
  EXPECT_THAT(v, ElementsAre("V:Awake", "V:OnEnable", "V:Start", "V:OnDisable", "V:OnDestroy"));
  // Created during Update of frame 1: awake at once, then Start before its first Update (frame 2).
  ASSERT_GE(n0.size(), 4u);
  // The fourth entry is compared with itself, so this pins just the first three; the next check
  // says which callbacks may come fourth.
  EXPECT_THAT(std::vector<std::string>(n0.begin(), n0.begin() + 4),
              ElementsAre("N0:Awake", "N0:OnEnable", "N0:Start", n0[3]));
  EXPECT_TRUE(n0[3] == "N0:Update" || n0[3] == "N0:FixedUpdate") << n0[3];
  // The spawner and its 50 objects, without the victim.
  EXPECT_EQ(Engine::Get().objectCount(), 51u);
}

TEST_F(EngineTest, ExceptionInUpdateIsReportedAndOthersStillRun) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  struct Counter : Component {
    int n = 0;
    void Update() override { ++n; }
  };
  // Created before the counter, so the throw comes ahead of the counter's turn in each pass.
  GameObject::Create("T")->AddComponent<Thrower>();
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  runner.RunFrames(3);
  EXPECT_EQ(c->n, 3);
  // One report per frame: a component that throws stays enabled and is called again.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// ---- single instance

class Bus : public SingleInstance<Bus> {
 public:
  static inline Bus* Instance = nullptr;
  static inline int starts = 0;
  // Claims the instance in Awake, which AddComponent runs at once on an active object. A duplicate
  // is therefore already marked for destruction when AddComponent returns.
  void Awake() override {
    if (!ClaimInstance(true)) return;
  }
  void Start() override { ++starts; }
};

TEST_F(EngineTest, SecondSingleInstanceDestroysItsOwnObject) {
  // A static count outlives the engine's Reset, so it is zeroed here.
  Bus::starts = 0;
  GameObject* first = GameObject::Create("Bus1");
  first->AddComponent<Bus>();
  EXPECT_EQ(Bus::Instance, first->GetComponent<Bus>());
  GameObject* second = GameObject::Create("Bus2");
  second->AddComponent<Bus>();
  Ref<GameObject> secondRef = second;
  EXPECT_TRUE(second->isDestroying());
  EXPECT_EQ(Bus::Instance, first->GetComponent<Bus>());
  runner.RunFrames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Bus::starts, 1);  // the duplicate got no Start
  EXPECT_EQ(first->scene()->name(), "DontDestroyOnLoad");
  // Instance is static too; if the Reset left it set, it would point at a destroyed component.
  Engine::Get().Reset();
  EXPECT_EQ(Bus::Instance, nullptr);
}

TEST_F(EngineTest, ClockCountsFramesAndFixedStepsInTicks) {
  // One second is 60 frames of 1/60 s and 50 fixed steps of 0.02 s.
  runner.RunSeconds(1.0);
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_EQ(Time::timeTicks(), Time::kTicksPerSecond);
  EXPECT_EQ(Time::fixedStepCount(), 50);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  Time::SetTimeScale(0.5f);
  runner.RunSeconds(1.0);
  // The second real second counts half: 1 + 0.5 = 1.5 s of game time, against 2 s of real time.
  EXPECT_EQ(Time::timeTicks(), Time::kTicksPerSecond * 3 / 2);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 2.0);
}

TEST_F(EngineTest, HooksRunAroundTheFrameAndCanBeRemoved) {
  struct U : Component {
    std::vector<std::string>* log;
    explicit U(std::vector<std::string>* l) : log(l) {}
    void Update() override { log->push_back("update"); }
  };
  GameObject::Create("U")->AddComponent<U>(&log);
  FrameHook pre = Engine::Get().AddHook(FramePhase::BeginFrame, [&] { log.push_back("pre"); });
  FrameHook post = Engine::Get().AddHook(FramePhase::EndFrame, [&] { log.push_back("post"); });
  runner.RunFrames(1);
  // Removed between two frames, so the second frame logs only "update" and "post".
  pre.Reset();
  runner.RunFrames(1);
  EXPECT_THAT(log, ElementsAre("pre", "update", "post", "update", "post"));
}

TEST_F(EngineTest, FixedStepHookRunsAfterEveryFixedUpdateOfItsStep) {
  struct F : Component {
    std::vector<std::string>* log;
    std::string name;
    F(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void FixedUpdate() override { log->push_back(name); }
  };
  GameObject::Create("A")->AddComponent<F>(&log, "a");
  // Added between the two components on purpose: the hook must still run after b, so the order in
  // which things were registered does not decide its place.
  FrameHook hook = Engine::Get().AddHook(FramePhase::FixedStep, [&] { log.push_back("hook"); });
  GameObject::Create("B")->AddComponent<F>(&log, "b");
  runner.RunSeconds(2 * Time::fixedDeltaTime());
  ASSERT_GE(log.size(), 3u);
  // Each step logs three entries, two names and then the hook. The bound skips an incomplete last
  // group.
  for (size_t i = 0; i + 2 < log.size(); i += 3) EXPECT_EQ(log[i + 2], "hook") << i;
  hook.Reset();
  log.clear();
  runner.RunSeconds(Time::fixedDeltaTime());
  // The step may still log the two components; only the hook has to be missing.
  EXPECT_THAT(log, ::testing::Not(::testing::Contains("hook")));
}

}  // namespace
