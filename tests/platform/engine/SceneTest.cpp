/*
 * Runs SceneManager through real frames: a test asks for a load or unload, steps the runner, then
 * reads the active scene, the object lookups and the recorded callbacks. The fixture registers
 * three small scenes whose builders note their run in `built` and give their root a Recorder that
 * writes to `log`. A request takes effect only while a frame runs, so the checks on its result
 * come after RunFrames. Two component types at the end cover single instances, one that outlives
 * its scene and one that is replaced with it.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SingleInstance.h"

using namespace plat;
using ::testing::ElementsAre;

namespace {

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"Menu", "Game", "Overlay"}) {
      // The builder runs later, when a frame applies the load. It can keep `name` as a bare
      // pointer because the names are string literals, which outlive the loop.
      SceneManager::Register(name, [this, name](Scene& s) {
        built.push_back(s.name());
        GameObject::Create(std::string(name) + "Root")->AddComponent<Recorder>(&log);
      });
    }
  }
  std::vector<std::string> built;
};

TEST_F(SceneTest, LoadIsAppliedAtEndOfFrameAndBuildsIntoTheNewScene) {
  SceneManager::LoadScene("Menu");
  EXPECT_TRUE(built.empty());
  runner.RunFrames(1);
  ASSERT_THAT(built, ElementsAre("Menu"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_EQ(GameObject::Find("MenuRoot")->scene(), SceneManager::GetActiveScene());
  EXPECT_EQ(SceneManager::sceneCount(), 1);  // the initial "Untitled" is gone
}

// The name is checked in the call itself, so no frame has to run before the exception arrives.
TEST_F(SceneTest, UnknownSceneThrowsAtTheCall) {
  EXPECT_THROW(SceneManager::LoadScene("Nope"), std::invalid_argument);
}

TEST_F(SceneTest, SingleLoadKeepsPersistentObjectsAndDestroysTheRest) {
  SceneManager::LoadScene("Menu");
  runner.RunFrames(1);
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* keeperChild = GameObject::Create("KeeperChild", keeper->transform());
  DontDestroyOnLoad(keeperChild);  // takes the whole tree
  // A Ref tests false once its object is destroyed, which a plain pointer could not show after the
  // frame below.
  Ref<GameObject> menuRoot = GameObject::Find("MenuRoot");
  // Drops MenuRoot's Awake and OnEnable from the first load, so the list below holds only what the
  // replacement causes. It shows the old scene torn down before the new one is built.
  log.clear();

  SceneManager::LoadScene("Game");
  runner.RunFrames(1);
  EXPECT_FALSE(menuRoot);
  // Built at the end of frame 1, MenuRoot starts in frame 2, the frame that replaces its scene.
  EXPECT_THAT(log, ElementsAre("MenuRoot:Start", "MenuRoot:OnDisable", "MenuRoot:OnDestroy", "GameRoot:Awake",
                               "GameRoot:OnEnable"));
  ASSERT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_TRUE(GameObject::Find("Keeper")->scene()->isPersistent());
  EXPECT_NE(GameObject::Find("Keeper/KeeperChild"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");

  // A second single load shows that persistence lasts beyond the first scene change, while
  // GameRoot goes with its scene.
  SceneManager::LoadScene("Menu");
  runner.RunFrames(1);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
  SceneManager::LoadScene("Game");
  runner.RunFrames(1);
  SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  runner.RunFrames(1);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // An additive load adds its scene without making it the active one.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
  Scene* overlay = SceneManager::GetSceneByName("Overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(GameObject::Find("OverlayRoot")->scene(), overlay);
  EXPECT_EQ(overlay->rootCount(), 1);

  SceneManager::UnloadScene("Overlay");
  runner.RunFrames(1);
  EXPECT_EQ(SceneManager::GetSceneByName("Overlay"), nullptr);
  EXPECT_EQ(GameObject::Find("OverlayRoot"), nullptr);
  EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
}

TEST_F(SceneTest, AsyncLoadCallsBackOnALaterFrameAfterTheLoadedEvent) {
  std::vector<std::string> events;
  SceneManager::AddSceneLoadedListener([&](Scene& s, LoadSceneMode m) {
    events.push_back("loaded " + s.name() + (m == LoadSceneMode::Single ? " single" : " additive") + " @" +
                     std::to_string(Time::frameCount()));
  });
  SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Single,
                               [&] { events.push_back("done @" + std::to_string(Time::frameCount())); });
  // The load is applied in frame 1 and the callback follows in frame 2. The third frame would
  // expose a callback that fires twice.
  runner.RunFrames(3);
  EXPECT_THAT(events, ElementsAre("loaded Menu single @1", "done @2"));
}

struct Holder : Component {
  static inline Holder* Instance = nullptr;
  // The first holder takes the slot and becomes persistent. A later one returns before
  // DontDestroyOnLoad, so it never joins the persistent objects.
  void Awake() override {
    if (Instance && Instance != this) {
      Destroy(gameObject());
      return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
  }
  void OnDestroy() override {
    // A dying duplicate must leave the slot alone, because it belongs to the survivor.
    if (Instance == this) Instance = nullptr;
  }
};

TEST_F(SceneTest, DuplicateSingleInstanceArrivingWithLaterSceneDestroysItself) {
  SceneManager::Register("WithHolder", [](Scene&) { GameObject::Create("Holder")->AddComponent<Holder>(); });
  SceneManager::LoadScene("WithHolder");
  runner.RunFrames(1);
  Holder* first = Holder::Instance;
  ASSERT_NE(first, nullptr);
  SceneManager::LoadScene("WithHolder");
  // The first frame builds the scene, and the duplicate asks for its own destruction in Awake. The
  // second lets that destruction finish before the holders are counted.
  runner.RunFrames(2);
  EXPECT_EQ(Holder::Instance, first);
  EXPECT_EQ(GameObject::FindObjectsOfType<Holder>().size(), 1u);
}

// A single instance that lives with its scene (not persistent), like a level's controller.
class PerScene : public SingleInstance<PerScene> {
 public:
  static inline PerScene* Instance = nullptr;
  bool claimed = false;
  void Awake() override { claimed = ClaimInstance(false); }
};

// The old controller must give up the slot before the new one wakes, or the new claim would be
// refused as a duplicate.
TEST_F(SceneTest, PerSceneSingleInstanceIsReplacedWhenItsSceneLoadsAgain) {
  SceneManager::Register("Level", [](Scene&) { GameObject::Create("Controller")->AddComponent<PerScene>(); });
  SceneManager::LoadScene("Level");
  runner.RunFrames(1);
  PerScene* first = PerScene::Instance;
  ASSERT_NE(first, nullptr);
  SceneManager::LoadScene("Level");
  runner.RunFrames(1);
  ASSERT_NE(PerScene::Instance, nullptr);
  EXPECT_NE(PerScene::Instance, first);
  EXPECT_TRUE(PerScene::Instance->claimed);
  EXPECT_EQ(GameObject::FindObjectsOfType<PerScene>().size(), 1u);
}

}  // namespace
