/*
 * Asks the content loader for sprites, scenes and template instances, then steps headless frames
 * and checks what each returned handle reports. A request is never finished inside the call that
 * makes it, so a test runs frames before it reads status, error or result. Engine and loader are
 * process-wide singletons, which is why the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/content/ContentLoader.h"
#include "platform/content/SpriteAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/system/Log.h"

namespace plat {
namespace {

class ContentLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Engine::Get().Reset();
    ContentLoader::Get().Reset();
  }
  void TearDown() override {
    ContentLoader::Get().Reset();
    Engine::Get().Reset();
  }
  HeadlessRunner runner;
};

TEST_F(ContentLoaderTest, SpritesArriveTheNextFrameWithTheirSize) {
  int calls = 0;
  ContentHandle h = ContentLoader::Get().LoadAssetAsync("Mission_2.png", [&](ContentOperation& op) {
    ++calls;
    EXPECT_EQ(op.status(), ContentStatus::Succeeded);
  });
  EXPECT_FALSE(h->isDone()) << "never within the call";
  EXPECT_EQ(h->status(), ContentStatus::None);
  runner.RunFrames(1);
  ASSERT_TRUE(h->isDone());
  EXPECT_EQ(calls, 1);
  const SpriteAsset* s = h->ResultAs<SpriteAsset>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->key, "Mission_2.png");
  EXPECT_GT(s->size.x, 0);
  int late = 0;
  // The operation is already done here, so there is no later frame for the callback to wait for.
  h->OnCompleted([&](ContentOperation&) { ++late; });
  EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

TEST_F(ContentLoaderTest, UnknownKeysFail) {
  ContentHandle a = ContentLoader::Get().LoadAssetAsync("nothing_here");
  ContentHandle s = ContentLoader::Get().LoadSceneAsync("NoScene", LoadSceneMode::Single);
  // Each kind of request fails the same way: the call still hands back a handle, and the failure
  // shows on it after a frame.
  ContentHandle i = ContentLoader::Get().InstantiateAsync("no_panel");
  runner.RunFrames(1);
  for (const ContentHandle& h : {a, s, i}) {
    EXPECT_TRUE(h->isDone());
    EXPECT_EQ(h->status(), ContentStatus::Failed);
    EXPECT_FALSE(h->error().empty());
    EXPECT_FALSE(h->result().has_value());
  }
}

TEST_F(ContentLoaderTest, ScenesLoadSingleOrAdditive) {
  SceneManager::Register("A", [](Scene&) { GameObject::Create("a"); });
  SceneManager::Register("B", [](Scene&) { GameObject::Create("b"); });
  ContentHandle a = ContentLoader::Get().LoadSceneAsync("A", LoadSceneMode::Single);
  // Frame 1 loads the scene and frame 2 completes the handle, so a caller must wait for isDone and
  // not just for the scene.
  runner.RunFrames(1);
  EXPECT_FALSE(a->isDone()) << "the scene is there, the completion comes a frame later";
  runner.RunFrames(1);
  ASSERT_TRUE(a->isDone());
  EXPECT_EQ(a->status(), ContentStatus::Succeeded);
  // The stored result is itself a pointer, so ResultAs yields a Scene** that needs one more
  // dereference.
  EXPECT_EQ((*a->ResultAs<Scene*>())->name(), "A");
  ContentHandle b = ContentLoader::Get().LoadSceneAsync("B", LoadSceneMode::Additive);
  runner.RunFrames(3);
  ASSERT_EQ(b->status(), ContentStatus::Succeeded);
  // A is still loaded because B came in additively.
  EXPECT_NE(SceneManager::GetSceneByName("A"), nullptr);
  EXPECT_NE(SceneManager::GetSceneByName("B"), nullptr);
}

TEST_F(ContentLoaderTest, TemplatesInstantiateAndReleaseTheirInstance) {
  int built = 0;
  // The lambda holds built by reference, so the template must not be instantiated after the test
  // body returns.
  ContentLoader::Get().RegisterTemplate("PopupReward", [&](Transform* parent) {
    ++built;
    return GameObject::Create("PopupReward", parent);
  });
  GameObject* root = GameObject::Create("root");
  ContentHandle h = ContentLoader::Get().InstantiateAsync("PopupReward", root->transform());
  EXPECT_EQ(built, 0);
  runner.RunFrames(1);
  ASSERT_EQ(h->status(), ContentStatus::Succeeded);
  GameObject* g = *h->ResultAs<GameObject*>();
  EXPECT_EQ(g->transform()->parent(), root->transform());
  EXPECT_EQ(ContentLoader::Get().liveInstances(), 1);
  Ref<GameObject> ref(g);
  // The handle counts as released at once, but the object goes only at the end of the next frame.
  EXPECT_TRUE(ContentLoader::Get().ReleaseInstance(g));
  EXPECT_TRUE(h->released());
  runner.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ContentLoader::Get().liveInstances(), 0);
  // The loader did not create root, so it refuses to release it.
  EXPECT_FALSE(ContentLoader::Get().ReleaseInstance(root));

  // Loading a template's key as an asset gives the Template itself, not an instance of it.
  ContentHandle t = ContentLoader::Get().LoadAssetAsync("PopupReward");
  runner.RunFrames(1);
  EXPECT_NE(t->ResultAs<Template>(), nullptr);
  // The parent went away before the load completed: a failure, not an orphan.
  GameObject* doomed = GameObject::Create("doomed");
  ContentHandle lost = ContentLoader::Get().InstantiateAsync("PopupReward", doomed->transform());
  Destroy(doomed);
  runner.RunFrames(2);
  EXPECT_EQ(lost->status(), ContentStatus::Failed);
}

}  // namespace
}  // namespace plat
