/*
 * Runs the splash start-up and the scene loader on simulated time and checks when a load begins,
 * which scene gets built and when the completion message goes out. The splash tests register
 * scenes that count their builds, load the real splash and let it choose the next scene from the
 * saved player and the ad flags. The loader tests create the core objects instead and call the
 * loader directly, covering its different load paths. Both read results from the fixture's build
 * counts, log lines and recorded messages, so scenes must be registered before a load asks for
 * them.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "game/data/DataController.h"
#include "game/play/MessageManager.h"
#include "game/ui/SceneController.h"
#include "game/ui/Scenes.h"
#include "game/ui/SplashUI.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Localization.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

using game::TeeMessageType;

namespace uitest {
namespace {

class SplashTest : public UiFixture {
 protected:
  // Boots the real splash scene; returns the game time at which the first load was requested.
  double Boot(bool flagsEarly, double maxSeconds = 7) {
    RegisterCountingScenes();
    plat::SceneManager::Register("Splash", [](plat::Scene&) { game::Scenes::BuildSplash({}); });
    // Both flags are set before the splash starts, so with true its very first look finds the ads
    // ready; with false they stay unset for the whole boot.
    ads.mediationDone = ads.openAdsDone = flagsEarly;
    plat::SceneManager::LoadScene("Splash");
    // Stays negative if the log line does not come within maxSeconds, which callers tell apart
    // from a real time.
    double requested = -1;
    runner.RunUntil(
        [&] {
          // The loader's log line marks the request. RunUntil stops at that frame, so callers can
          // still inspect the splash as it stood when the load was asked for.
          if (requested < 0 && Logged("Load Scene sau 5f")) requested = plat::Time::time();
          return requested >= 0;
        },
        maxSeconds);
    return requested;
  }
};

TEST_F(SplashTest, FirstRunGoesToTheLevelAndLaterRunsToTheMenu) {
  struct Case {
    int maxLevel;
    const char* scene;
    const char* line;
  };
  for (const Case c : {Case{1, "MainGame", "Load Scene game"}, Case{6, "MainMenu", "Load Scene menu"}}) {
    SCOPED_TRACE(c.scene);
    TearDown();
    SetUp();
    // The first case writes no player file and boots from an empty data folder; the second finds
    // level 6 unlocked on disk before the splash reads it.
    if (c.maxLevel > 1) WritePlayer(c.maxLevel, 0);
    ASSERT_GT(Boot(true), 0);
    Run(1.0);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(sceneBuilds[c.scene], 1);
    // Together with the count above, a single entry proves that the other counted scene was not
    // built. Reading a missing key with [] would add an entry, so no other name may be looked up
    // before this.
    EXPECT_EQ(sceneBuilds.size(), 1u);
    // Path B ends with the splash unloaded and the new scene active.
    EXPECT_EQ(plat::SceneManager::GetSceneByName("Splash"), nullptr);
    EXPECT_EQ(plat::SceneManager::GetActiveScene()->name(), c.scene);
  }
}

// The level's screen is built under the splash, which covers it (and takes its presses)
// until the splash scene goes.
TEST_F(SplashTest, TheLevelScreenStaysUnderTheSplashUntilItGoes) {
  RegisterCountingScenes([] { game::Scenes::BuildGamePlayScreen(); });
  plat::SceneManager::Register("Splash", [](plat::Scene&) { game::Scenes::BuildSplash({}); });
  ads.mediationDone = ads.openAdsDone = true;
  plat::SceneManager::LoadScene("Splash");
  plat::GameObject* home = nullptr;
  // Stops on the first frame where the level's button exists, while the splash is still loaded on
  // top of it.
  ASSERT_TRUE(runner.RunUntil([&] { return (home = plat::GameObject::Find("BtnHome")) != nullptr; }, 7));
  ASSERT_NE(plat::SceneManager::GetSceneByName("Splash"), nullptr);
  plat::Rect r = home->GetComponent<plat::RectTransform>()->GetScreenRect();
  // The centre of the button's screen rectangle, picked once and used again after the splash is
  // gone, so the splash is what makes the difference.
  const plat::Vector2 point{r.x + r.width / 2, r.y + r.height / 2};
  EXPECT_NE(plat::UiEventSystem::PickHandlerObject(point), home);
  ASSERT_TRUE(runner.RunUntil([] { return plat::SceneManager::GetSceneByName("Splash") == nullptr; }, 3));
  // One more frame after the unload before the same point is picked again.
  runner.RunFrames(1);
  EXPECT_EQ(plat::UiEventSystem::PickHandlerObject(point), home);
}

TEST_F(SplashTest, ReadyAdsStartTheLoadAfterTwoSecondsAtZeroPercent) {
  const double at = Boot(true);
  // The margin is two and a half frames at 60 per second, about 0.04 s.
  EXPECT_NEAR(at, 2.0, 2.5 / 60);
  EXPECT_TRUE(Logged("Start load scene "));
  // The second request of the routine met a busy loader.
  int busy = 0;
  // Each comparison adds 0 or 1, so busy counts whole log lines that report a refused request.
  for (const auto& l : logs) busy += l == "Loading scene isLoading = True";
  EXPECT_EQ(busy, 1);
  auto* process = plat::GameObject::Find("SplashCanvas/SafeArea/LoadingBar/Process");
  ASSERT_NE(process, nullptr);
  // With ready ads the wait ends before the bar starts to count, so the text has not moved from
  // its start.
  EXPECT_EQ(process->GetComponent<plat::Text>()->text, "0%");
}

TEST_F(SplashTest, WithoutAdsTheLoadStartsAfterFiveSeconds) {
  const double at = Boot(false);
  // The first 2 s pass as with ready ads, then comes the 3 s count that fills the bar: 2 + 3 = 5.
  EXPECT_NEAR(at, 5.0, 3.5 / 60);
  EXPECT_FALSE(Logged("Start load scene "));
  Run(1.0);
  EXPECT_EQ(sceneBuilds["MainGame"], 1);
}

TEST_F(SplashTest, BarFillsWhileWaitingAndReachesFullOnLoad) {
  RegisterCountingScenes();
  plat::SceneManager::Register("Splash", [](plat::Scene&) { game::Scenes::BuildSplash({}); });
  plat::SceneManager::LoadScene("Splash");
  Run(3.5);  // 1.5 s into the 3 s count
  auto* bar = plat::GameObject::Find("SplashCanvas/SafeArea/LoadingBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->GetComponent<plat::Slider>()->value(), 0.5f, 0.02f);
  auto* process = bar->transform()->Find("Process")->gameObject()->GetComponent<plat::Text>();
  // stoi reads the leading digits and stops at the percent sign. Half of the count gives about 49
  // or 50, and the margin of 2 covers a few frames either way.
  const int percent = std::stoi(process->text);
  EXPECT_NEAR(percent, 49, 2) << process->text;
  // Reaches 6.5 s in all, past the load that starts at 5 s.
  Run(3.0);
  EXPECT_EQ(sceneBuilds["MainGame"], 1);
}

TEST_F(SplashTest, LoadingTextCyclesInThePlayersLanguage) {
  struct Case {
    const char* language;
    std::string word, version;
  };
  for (const Case& c : {Case{"English", "Loading ", "Version "}, Case{"Vietnamese", "Đang tải ", "Phiên bản "}}) {
    SCOPED_TRACE(c.language);
    TearDown();
    SetUp();
    plat::Localization::SetLanguage(c.language);
    RegisterCountingScenes();
    plat::SceneManager::Register("Splash", [](plat::Scene&) { game::Scenes::BuildSplash({}); });
    plat::SceneManager::LoadScene("Splash");
    // A single frame puts the first sample just after a text change, so the later samples, 0.5 s
    // apart, also land just after a change and not on its edge.
    Run(1.0 / 60);
    auto* text = plat::GameObject::Find("SplashCanvas/SafeArea/LoadingText")->GetComponent<plat::Text>();
    std::vector<std::string> seen{text->text};
    for (int i = 0; i < 4; ++i) {
      Run(0.5);
      seen.push_back(text->text);
    }
    // The dots go one, two, three, none, and the fifth sample shows the return to one. The word
    // keeps its trailing space when there are no dots.
    EXPECT_EQ(seen, (std::vector<std::string>{c.word + ".", c.word + "..", c.word + "...", c.word, c.word + "."}));
    auto* version = plat::GameObject::Find("SplashCanvas/SafeArea/VersionText")->GetComponent<plat::Text>();
    // True only if the text starts with the word; the version number after it is left open.
    EXPECT_EQ(version->text.rfind(c.version, 0), 0u);
  }
}

class LoaderTest : public UiFixture {};

TEST_F(LoaderTest, PathAAcceptsANewRequestOnceTheSceneIsActiveAndOnlyTheLastCompletes) {
  CreateCore(3);
  RegisterCountingScenes();
  // Must follow CreateCore, which brings up the message manager that Listen subscribes to.
  Listen({TeeMessageType::OnLoadingCompleted});
  loader->LoadScene("MainMenu", true, true);
  loader->LoadScene("MainGame", true, true);  // busy: ignored
  EXPECT_TRUE(loader->isLoading);
  Run(0.1);
  EXPECT_EQ(sceneBuilds["MainMenu"], 1);
  // Uses count rather than [], which would create the entry it is looking for.
  EXPECT_EQ(sceneBuilds.count("MainGame"), 0u);
  EXPECT_FALSE(loader->isLoading);  // activated: the next request is taken
  loader->LoadScene("MainGame", true, true);
  Run(3.0);
  EXPECT_EQ(sceneBuilds["MainGame"], 1);
  // Both scenes were activated, but the second load began before the first had sent its message,
  // and that message is then dropped.
  EXPECT_EQ(bus.Count(TeeMessageType::OnLoadingCompleted), 1);
  EXPECT_EQ(loader->currentScene, "MainGame");
}

TEST_F(LoaderTest, PathASendsLoadingCompletedAboutOneAndAQuarterSecondsAfterActivation) {
  CreateCore(3);
  RegisterCountingScenes();
  Listen({TeeMessageType::OnLoadingCompleted});
  loader->LoadScene("MainMenu", true, true);
  // The two checks bracket the message between 1.2 and 1.5 s after the request.
  Run(1.2);
  EXPECT_EQ(bus.Count(TeeMessageType::OnLoadingCompleted), 0);
  Run(0.3);
  EXPECT_EQ(bus.Count(TeeMessageType::OnLoadingCompleted), 1);
}

TEST_F(LoaderTest, PathCCoversWithLoadingAndIgnoresRequestsUntilDone) {
  CreateCore(3);
  RegisterCountingScenes();
  plat::SceneManager::Register("Built", [this](plat::Scene&) { ++sceneBuilds["Built"]; });
  loader->LoadScene("MainMenu", true, true);
  Run(2.0);
  // Subscribed only after the menu load has had 2 s to finish, so its completion message is not
  // counted with that of the next load.
  Listen({TeeMessageType::OnLoadingCompleted});
  loader->LoadScene("Built", true, false);
  Run(1.0);
  // One second in, this path still refuses requests, while path A has already opened the loader
  // within 0.1 s.
  loader->LoadScene("MainGame", true, true);  // still busy
  Run(3.0);
  EXPECT_EQ(sceneBuilds["Built"], 1);
  EXPECT_EQ(sceneBuilds.count("MainGame"), 0u);
  EXPECT_FALSE(loader->isLoading);
  EXPECT_EQ(bus.Count(TeeMessageType::OnLoadingCompleted), 1);
  EXPECT_EQ(plat::SceneManager::GetSceneByName("MainMenu"), nullptr);
  EXPECT_EQ(plat::SceneManager::GetSceneByName("Loading"), nullptr);
}

TEST_F(LoaderTest, TwoBuiltInScenesLeaveTheLoaderUsable) {
  CreateCore(3);
  RegisterCountingScenes();
  loader->LoadScene("MainMenu", false, false);
  EXPECT_FALSE(loader->isLoading);
  loader->LoadScene("MainMenu", true, true);
  Run(0.2);
  // One build in total: the call with both flags false built nothing and did not block the next
  // one.
  EXPECT_EQ(sceneBuilds["MainMenu"], 1);
}

TEST_F(LoaderTest, ForceLoadStartsEvenWhileBusyAndOnlyItCompletes) {
  CreateCore(3);
  RegisterCountingScenes();
  Listen({TeeMessageType::OnLoadingCompleted});
  loader->LoadScene("MainMenu", true, true);
  Run(0.1);
  // The loader logs its flag as it finds it at a request: False for this idle one, True for the
  // refused one in the splash test.
  EXPECT_TRUE(Logged("Loading scene isLoading = False"));
  // Comes 0.1 s into the first load, well before that load's message is due at about 1.25 s. One
  // message after 2 s means that the first load gave up its own.
  loader->ForceLoadScene("MainGame", true, true);
  Run(2.0);
  EXPECT_EQ(sceneBuilds["MainGame"], 1);
  EXPECT_EQ(plat::SceneManager::GetActiveScene()->name(), "MainGame");
  EXPECT_EQ(bus.Count(TeeMessageType::OnLoadingCompleted), 1);
}

}  // namespace
}  // namespace uitest
