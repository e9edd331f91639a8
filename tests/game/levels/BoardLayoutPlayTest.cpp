// What the player sees of the board: the level framed between the top controls and the banner
// band, numbers that never overlap and draw over chains, the hero lifted over the towers while
// dragged. Checked on the draw list the renderer uses, in reference screen pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "game/play/BaseObject.h"
#include "game/play/BlockObject.h"
#include "game/play/LevelFrame.h"
#include "game/play/LevelLayout.h"
#include "game/play/PlayArt.h"
#include "game/play/Player.h"
#include "game/play/TowerEnemy.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace game {
namespace {

bool Under(const plat::GameObject* g, const char* ancestor) {
  for (const plat::Transform* t = g->transform(); t; t = t->parent())
    if (t->gameObject()->name == ancestor) return true;
  return false;
}

class BoardLayoutPlayTest : public PlayFixture {
 protected:
  std::vector<plat::DrawItem> Drawn() {
    plat::DrawList list;
    list.Build();
    return list.items();
  }
  static plat::Rect Bounds(const plat::DrawItem& item) {
    plat::Vector2 a = item.toScreen.Apply({item.rect.x, item.rect.y});
    plat::Vector2 b = item.toScreen.Apply({item.rect.xMax(), item.rect.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  // The glyphs of a drawn number, in screen pixels.
  static plat::Rect Ink(const plat::DrawItem& item) {
    const auto* text = static_cast<const plat::Text*>(item.component);
    const plat::Vector2 c = item.toScreen.Apply({item.rect.x + item.rect.width * 0.5f, item.rect.y + item.rect.height * 0.5f});
    const float w = PlayArt::InkWidth(*text) * item.toScreen.ScaleX();
    const float h = 2 * LevelLayout::kInkHalfHeight * text->fontSize * item.toScreen.ScaleY();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  }
  static bool Overlap(const plat::Rect& a, const plat::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  }
  // Power numbers on screen: the level's labels that show text.
  static std::vector<plat::DrawItem> Numbers(const std::vector<plat::DrawItem>& items) {
    std::vector<plat::DrawItem> out;
    for (const auto& i : items) {
      if (i.kind != plat::DrawItem::Kind::Text) continue;
      auto* t = static_cast<const plat::Text*>(i.component);
      if (!t->text.empty() && t->gameObject()->name == "PointText") out.push_back(i);
    }
    return out;
  }
};

TEST_F(BoardLayoutPlayTest, EveryTowerFitsBetweenTheTopControlsAndTheBannerBand) {
  // A six-floor tower (the top floor used to run under the mission ribbon and Skip) and a
  // short level (its ground floor used to stand under the banner).
  std::string six = R"({"listBlock":[)";
  for (int f = 0; f < 6; ++f) six += std::string(f ? "," : "") + R"({"data":[{"typeObject":"e_0","point":)" + std::to_string(100 + f) + "}]}";
  six += "]}";
  UseLevels(R"([{"level":12,"typeLevel":0,"pointStart":5,"listTower":[)" + six + "," + six + R"(]},
      {"level":13,"typeLevel":0,"pointStart":5,"listTower":[{"listBlock":[{"data":[{"typeObject":"e_0","point":1}]},
       {"data":[{"typeObject":"e_0","point":2}]}]}]}])");
  const float hudBottom = LevelFrame::kDefaultHudBottom - LevelFrame::kScreenBottom;  // screen pixels
  const float bannerTop = LevelFrame::kBannerBand;
  for (int level : {12, 13}) {
    SCOPED_TRACE(level);
    StartLevel(level);
    ASSERT_TRUE(RunUntilReady());
    auto* frame = plat::GameObject::FindObjectOfType<LevelFrame>();
    ASSERT_NE(frame, nullptr);
    if (level == 12) {
      EXPECT_LT(frame->scale(), 0.8f);
    } else {
      EXPECT_FLOAT_EQ(frame->scale(), 1.0f);
    }
    int seen = 0;
    for (const auto& item : Drawn()) {
      const plat::GameObject* g = item.component->gameObject();
      // The tower's foot may run under the banner; the towers beyond the screen's edge wait their turn.
      if (!Under(g, "LevelFrame") || g->name == "Base") continue;
      const plat::Rect r = item.kind == plat::DrawItem::Kind::Text ? Ink(item) : Bounds(item);
      if (r.x >= plat::Screen::kReferenceWidth || r.xMax() <= 0) continue;
      ++seen;
      EXPECT_GE(r.y, bannerTop - 0.5f) << g->name;
      EXPECT_LE(r.yMax(), hudBottom + 0.5f) << g->name;
    }
    EXPECT_GT(seen, 10);
  }
}

TEST_F(BoardLayoutPlayTest, ATowerThatGrowsOutOfTheFrameZoomsItOutAndAShrinkingOneNeverIn) {
  // A frame over one tower of floors, three of them standing.
  plat::GameObject* root = plat::GameObject::Create("LevelFrame");
  plat::GameObject* tower = plat::GameObject::Create("Tower", root->transform());
  tower->AddComponent<TowerEnemy>();
  std::vector<plat::GameObject*> floors;
  for (int f = 0; f < 8; ++f) {
    floors.push_back(plat::GameObject::Create("Floor", tower->transform()));
    floors.back()->AddComponent<BlockObject>();
    floors.back()->SetActive(f < 3);
  }
  auto* frame = root->AddComponent<LevelFrame>();
  Run(1.0 / 60.0);
  EXPECT_EQ(frame->TallestTower(), 3);
  EXPECT_FLOAT_EQ(frame->scale(), 1.0f);
  EXPECT_FLOAT_EQ(root->transform()->localPosition.y, LevelFrame::AreaBottom() - LevelFrame::ContentBottom());

  for (int f = 3; f < 7; ++f) floors[f]->SetActive(true);
  const LevelFrame::Fit goal = LevelFrame::FitInto(LevelFrame::ContentBottom(), LevelFrame::ContentTop(7),
                                                   LevelFrame::AreaBottom(), frame->areaTop());
  ASSERT_LT(goal.scale, 0.7f);
  Run(1.0 / 60.0);
  EXPECT_LT(frame->scale(), 1.0f);  // gliding, not jumping
  EXPECT_GT(frame->scale(), goal.scale + 0.05f);
  Run(1.5);
  EXPECT_FLOAT_EQ(frame->scale(), goal.scale);
  // Still standing on the banner band, the top of the roof under the top controls.
  EXPECT_NEAR(root->transform()->localPosition.y + goal.scale * LevelFrame::ContentBottom(), LevelFrame::AreaBottom(), 0.01f);
  EXPECT_LE(root->transform()->localPosition.y + goal.scale * LevelFrame::ContentTop(7), frame->areaTop() + 0.01f);

  for (int f = 1; f < 7; ++f) floors[f]->SetActive(false);
  Run(1.0);
  EXPECT_FLOAT_EQ(frame->scale(), goal.scale);
}

TEST_F(BoardLayoutPlayTest, TheHeroCrossesItsFloorInTheSameTimeHoweverSmallTheLevelIsFramed) {
  const std::string ground = R"({"data":[{"typeObject":"ob_0","point":1},{"typeObject":"e_0","point":1}]})";
  const std::string upper = R"({"data":[{"typeObject":"e_0","point":50}]})";
  std::string tall = ground;
  for (int f = 1; f < 6; ++f) tall += "," + upper;
  UseLevels(R"([{"level":12,"typeLevel":0,"pointStart":5,"listTower":[{"listBlock":[)" + ground + "," + upper + R"(]}]},
      {"level":13,"typeLevel":0,"pointStart":5,"listTower":[{"listBlock":[)" + tall + "]}]}]");
  double took[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    StartLevel(12 + i);
    ASSERT_TRUE(RunUntilReady());
    logs_.clear();
    DragHeroTo(0, 0);
    const double dropped = plat::Time::time();
    ASSERT_TRUE(RunUntil([this] { return LogTime("Va chạm với ObjectCompare") >= 0; }, 10));
    took[i] = LogTime("Va chạm với ObjectCompare") - dropped;
  }
  EXPECT_LT(plat::GameObject::FindObjectOfType<LevelFrame>()->scale(), 0.8f);
  EXPECT_NEAR(took[0], took[1], 1.5 / 60);
}

TEST_F(BoardLayoutPlayTest, NumbersOfUpToFourObjectsNeverOverlapAndDrawOverChains) {
  // Four wide numbers on a locked floor, the three- and four-digit ones of late levels, and
  // the widest the table holds.
  UseLevels(R"([{"level":12,"typeLevel":1,"pointStart":5,"listTower":[{"listBlock":[
      {"typeBlock":2,"data":[{"typeObject":"e_0","point":1300000},{"typeObject":"ob_3","point":-999999},
                             {"typeObject":"e_1","point":88888},{"typeObject":"e_2","point":-4444}]},
      {"data":[{"typeObject":"e_0","point":180},{"typeObject":"ob_3","point":-310},{"typeObject":"ob_3","point":-89},
               {"typeObject":"e_5","point":130}]},
      {"typeBlock":2,"data":[{"typeObject":"e_0","point":123456},{"typeObject":"m_0","point":1.5},{"typeObject":"e_2","point":999999}]},
      {"data":[{"typeObject":"e_3","point":1300000},{"typeObject":"e_4","point":1300000}]},
      {"data":[{"typeObject":"e_3","point":1300000},{"typeObject":"tg_0","point":0}]}]}]}])");
  StartLevel(12);
  ASSERT_TRUE(RunUntilReady());
  const auto items = Drawn();
  const auto numbers = Numbers(items);
  ASSERT_GE(numbers.size(), 14u);
  for (size_t a = 0; a < numbers.size(); ++a)
    for (size_t b = a + 1; b < numbers.size(); ++b)
      EXPECT_FALSE(Overlap(Ink(numbers[a]), Ink(numbers[b])))
          << static_cast<const plat::Text*>(numbers[a].component)->text << " and "
          << static_cast<const plat::Text*>(numbers[b].component)->text;
  // Drawn after every chain, padlock and cage.
  size_t lastCover = 0, firstNumber = items.size();
  for (size_t i = 0; i < items.size(); ++i) {
    const plat::GameObject* g = items[i].component->gameObject();
    if (items[i].kind == plat::DrawItem::Kind::Sprite && (Under(g, "Lock") || g->name == "Cage")) lastCover = i;
    if (items[i].kind == plat::DrawItem::Kind::Text && g->name == "PointText" && Under(g, "TowerEnemy"))
      firstNumber = std::min(firstNumber, i);
  }
  EXPECT_GT(lastCover, 0u);
  EXPECT_GT(firstNumber, lastCover);
}

TEST_F(BoardLayoutPlayTest, TheHerosNumberKeepsApartFromTheEnemyItFights) {
  // "1.000" against "999": side by side during the fight, the numbers used to merge.
  UseLevels(R"([{"level":12,"typeLevel":0,"pointStart":1000,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"e_0","point":999}]},{"data":[{"typeObject":"e_1","point":5000}]}]}]}])");
  StartLevel(12);
  ASSERT_TRUE(RunUntilReady());
  DragHeroTo(0, 0);
  ASSERT_TRUE(RunUntil([] { return Player::Instance->state == PlayerState::ATTACK; }, 5));
  Run(1.0 / 60.0);  // the strike comes later: both numbers still stand
  const auto numbers = Numbers(Drawn());
  const plat::DrawItem* hero = nullptr;
  const plat::DrawItem* enemy = nullptr;
  for (const auto& n : numbers) {
    const auto* t = static_cast<const plat::Text*>(n.component);
    if (t == Player::Instance->pointText) hero = &n;
    if (t->text == "999") enemy = &n;
  }
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(enemy, nullptr);
  EXPECT_FALSE(Overlap(Ink(*hero), Ink(*enemy)));
}

TEST_F(BoardLayoutPlayTest, TheDraggedHeroDrawsOverEveryTower) {
  UseLevels(R"([{"level":12,"typeLevel":0,"pointStart":5,"listTower":[{"listBlock":[
      {"data":[{"typeObject":"e_0","point":1}]},{"data":[{"typeObject":"e_0","point":2}]},
      {"data":[{"typeObject":"e_0","point":3}]}]}]}])");
  StartLevel(12);
  ASSERT_TRUE(RunUntilReady());
  plat::Camera* cam = plat::Camera::main();
  const plat::Vector3 from = cam->WorldToScreenPoint(Player::Instance->transform()->position());
  const plat::Vector3 to = cam->WorldToScreenPoint(Floor(0, 2)->transform()->position());
  plat::Input::InjectPointerDown(from.x, from.y);
  for (int i = 1; i <= 10; ++i) {
    const plat::Vector3 p = from + (to - from) * (float(i) / 10.0f);
    plat::Input::InjectPointerMove(p.x, p.y);
    Run(1.0 / 60.0);
  }
  // Held over the enemy's top floor, under its roof and flag.
  auto drawnLast = [this] {
    size_t lastTower = 0, firstHero = SIZE_MAX;
    const auto items = Drawn();
    for (size_t i = 0; i < items.size(); ++i) {
      const plat::GameObject* g = items[i].component->gameObject();
      if (Under(g, "Player")) firstHero = std::min(firstHero, i);
      else if (Under(g, "TowerEnemy")) lastTower = i;
    }
    return firstHero > lastTower;
  };
  EXPECT_TRUE(Player::Instance->onDag);
  EXPECT_TRUE(drawnLast());
  plat::Input::InjectPointerUp(to.x, to.y);
  ASSERT_TRUE(RunUntil([] { return Player::Instance->state == PlayerState::ATTACK; }, 5));
  // Landed: back among the floors, behind what stands in front of it.
  for (auto* r : Player::Instance->gameObject()->GetComponentsInChildren<plat::SpriteRenderer>(true))
    EXPECT_EQ(r->sortingOrder, 0) << r->gameObject()->name;
}

}  // namespace
}  // namespace game
