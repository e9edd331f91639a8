// The level under the gameplay screen's own controls: once the opening move is over, nothing
// of the board is drawn under a button, the coin counter, the mission ribbon or the banner band.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "game/data/DataController.h"
#include "game/play/LevelController.h"
#include "game/play/LevelFrame.h"
#include "game/play/LevelPlayDriver.h"
#include "game/play/MainGameScene.h"
#include "game/ui/SceneController.h"
#include "game/ui/Scenes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/DrawList.h"

namespace uitest {
namespace {

bool Under(const plat::GameObject* g, const char* ancestor) {
  for (const plat::Transform* t = g->transform(); t; t = t->parent())
    if (t->gameObject()->name == ancestor) return true;
  return false;
}

plat::Rect Bounds(const plat::DrawItem& item) {
  const plat::Vector2 a = item.toScreen.Apply({item.rect.x, item.rect.y});
  const plat::Vector2 b = item.toScreen.Apply({item.rect.xMax(), item.rect.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Overlap(const plat::Rect& a, const plat::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class BoardFramingTest : public UiFixture {};

TEST_F(BoardFramingTest, NothingOfTheLevelIsUnderTheTopControlsOrTheBannerBand) {
  // Level 3 (the lesson on two floors), 150 and 200 (towers of six floors), for a player past
  // the skin lesson, who also has the skin button.
  CreateCore(200, 50);
  game::Scenes::RegisterContent();
  plat::SceneManager::Register(game::MainGameScene::kName, [](plat::Scene& s) {
    game::MainGameScene::Build(s);
    game::Scenes::BuildGamePlayScreen();
  });
  for (int level : {3, 150, 200}) {
    SCOPED_TRACE(level);
    data->currentLevel = level;
    const game::LevelController* before = game::LevelController::Instance;
    loader->LoadScene(game::MainGameScene::kName, true, true);
    ASSERT_TRUE(runner.RunUntil(
        [before] { return game::LevelController::Instance != before && game::LevelPlayDriver::HeroReady(); }, 6));
    ASSERT_EQ(game::LevelController::Instance->currentLevel->level, level);
    plat::DrawList list;
    list.Build();
    std::vector<plat::Rect> controls, board;
    for (const auto& item : list.items()) {
      const plat::GameObject* g = item.component->gameObject();
      if (item.layer == 1 && Under(g, "PlayState")) controls.push_back(Bounds(item));
      // The tower's foot may run under the banner.
      if (item.layer == 0 && Under(g, "LevelFrame") && g->name != "Base") {
        const plat::Rect r = Bounds(item);
        if (r.x < 1080 && r.xMax() > 0) board.push_back(r);
      }
    }
    ASSERT_GT(controls.size(), 5u);
    ASSERT_GT(board.size(), 10u);
    for (const plat::Rect& b : board) {
      EXPECT_GE(b.y, game::LevelFrame::kBannerBand - 0.5f);
      for (const plat::Rect& c : controls)
        EXPECT_FALSE(Overlap(b, c)) << "board " << b.x << "," << b.y << " " << b.width << "x" << b.height << " under control "
                                    << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
  }
}

}  // namespace
}  // namespace uitest
