/*
 * Builds a headless game for one test, runs it at 60 frames per second of game time and takes it
 * down again. SetUp creates the long-lived components and starts recording; a test then swaps in
 * its level table, loads the scene and moves the hero through injected pointer events or a
 * LevelPlayDriver. Log lines and bus messages come in through callbacks, are stamped with game
 * time and kept in two lists that the query helpers search. The level table has to be set before
 * StartLevel, and the floor, tower and pointer helpers need a loaded scene.
 */
#include "PlayFixture.h"

#include <cstdio>

#include "game/data/DataController.h"
#include "game/data/LevelRecordsJson.h"
#include "game/play/BlockObject.h"
#include "game/play/LevelController.h"
#include "game/play/MainGameScene.h"
#include "game/play/MessageManager.h"
#include "game/play/Player.h"
#include "game/play/TowerEnemy.h"
#include "game/play/TowerPlayer.h"
#include "platform/anim/TweenRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace game {

// Writes into a list it does not own. The fixture declares that list before the recorder, so the
// recorder is destroyed first.
class PlayFixture::BusRecorder : public IMessageHandle {
 public:
  explicit BusRecorder(std::vector<Stamp>& out) : out_(out) {}
  void Handle(const Message& m) override { out_.push_back({TeeMessageTypeName(m.type), plat::Time::time()}); }

 private:
  std::vector<Stamp>& out_;
};

// Defined here because the header only declares BusRecorder, and destroying the unique_ptr to it
// needs the complete type.
PlayFixture::PlayFixture() = default;
PlayFixture::~PlayFixture() = default;

void PlayFixture::SetUp() {
  plat::Log::SetConsole(false);
  // The test name keeps tests apart. The seed can repeat between runs, so leftovers are deleted
  // before the folder is used.
  dataDir_ = std::filesystem::temp_directory_path() /
             ("spire_levels_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dataDir_);
  plat::DataFolder::SetRoot(dataDir_);
  plat::Prefs::DeleteAll();
  // Debug lines are dropped unless they begin with "encounter". The callback holds this fixture,
  // so it has to be removed before the fixture dies.
  logListener_ = plat::Log::AddListener([this](plat::LogLevel level, std::string_view text) {
    if (level != plat::LogLevel::Debug || text.rfind("encounter", 0) == 0) logs_.push_back({std::string(text), plat::Time::time()});
  });
  plat::GameObject* boot = plat::GameObject::Create("Boot");
  boot->AddComponent<MessageManager>();
  boot->AddComponent<DataController>();
  // The wait has to be over before a test sets its own level table, or the delayed load could
  // replace it.
  Run(1.1);  // the data controller loads its tables after a second
  recorder_ = std::make_unique<BusRecorder>(messages_);
  // Other message types are not recorded, so MessageCount stays at 0 for them whatever the game
  // sends.
  for (TeeMessageType t : {TeeMessageType::OnGameWin, TeeMessageType::OnGameLose, TeeMessageType::OnPlayerDie})
    MessageManager::Instance->AddSubcriber(t, recorder_.get());
  // An earlier test in the same process may have registered the scene already.
  if (!plat::SceneManager::IsRegistered(MainGameScene::kName)) MainGameScene::Register();
}

void PlayFixture::TearDown() {
  if (HasFailure()) {  // the game's own account of what happened
    // At most the last 80 lines; the comparison keeps the unsigned subtraction from wrapping on a
    // shorter list.
    size_t from = logs_.size() > 80 ? logs_.size() - 80 : 0;
    for (size_t i = from; i < logs_.size(); ++i) std::printf("  %8.3f  %s\n", logs_[i].time, logs_[i].text.c_str());
  }
  // The driver and the recorder's subscription go while the platform is still up. The log listener
  // stays until after the reset, so lines written during it can still be received.
  driver_.reset();
  if (MessageManager::Instance) MessageManager::Instance->ForgetHandle(recorder_.get());
  host.ResetAll();
  plat::Log::RemoveListener(logListener_);
  plat::DataFolder::SetRoot({});
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the teardown.
  std::filesystem::remove_all(dataDir_, ec);
}

void PlayFixture::UseLevels(const std::string& listLevelDataJson) {
  DataController::Instance->levelConfig =
      std::make_shared<LevelConfig>(plat::json::FromJson<LevelConfig>("{\"listLevelData\":" + listLevelDataJson + "}"));
}

void PlayFixture::UseLevel(const LevelData& level) {
  DataController::Instance->levelConfig = std::make_shared<LevelConfig>(LevelConfig{{level}});
}

void PlayFixture::StartLevel(int level) {
  DataController::Instance->currentLevel = level;
  plat::SceneManager::LoadScene(MainGameScene::kName);
  Run(3.0 / 60.0);  // loaded, started, and the target search done
}

void PlayFixture::Run(double seconds) { plat::HeadlessRunner(1.0 / 60.0).RunSeconds(seconds); }

bool PlayFixture::RunUntil(const std::function<bool()>& cond, double maxSeconds) {
  return plat::HeadlessRunner(1.0 / 60.0).RunUntil(cond, maxSeconds);
}

LevelPlayDriver::Outcome PlayFixture::Play(int level, const std::string& plan, double maxSeconds) {
  std::string error;
  auto moves = LevelPlayDriver::ParsePlan(plan, &error);
  EXPECT_TRUE(moves) << error;
  // A plan that does not parse has already failed the test above, and the run goes on with an
  // empty plan instead of reading an empty optional.
  driver_ = std::make_unique<LevelPlayDriver>(moves.value_or(std::vector<LevelPlayDriver::Move>{}));
  return driver_->Play(level, maxSeconds);
}

bool PlayFixture::RunUntilReady(double maxSeconds) {
  Run(3.0 / 60.0);  // let the last move take effect first
  return RunUntil([] { return LevelPlayDriver::HeroReady() || LevelController::Instance->levelOver(); }, maxSeconds);
}

// The returned driver belongs to the fixture, and the next Play or BeginPlan destroys it.
LevelPlayDriver& PlayFixture::BeginPlan(int level, const std::string& plan) {
  std::string error;
  auto moves = LevelPlayDriver::ParsePlan(plan, &error);
  EXPECT_TRUE(moves) << error;
  driver_ = std::make_unique<LevelPlayDriver>(moves.value_or(std::vector<LevelPlayDriver::Move>{}));
  driver_->Begin(level);
  return *driver_;
}

// Gives null while the tower does not exist yet, so a test can poll it from the first frame of a
// plan.
BlockObject* PlayFixture::HeroFloor(int floor) const {
  plat::GameObject* tower = plat::GameObject::Find("PlayerTower");
  auto* hero = tower ? tower->GetComponent<TowerPlayer>() : nullptr;
  return hero ? hero->listBlock.at(floor).get() : nullptr;
}

namespace {
plat::Vector3 ScreenOf(plat::Vector3 world) { return plat::Camera::main()->WorldToScreenPoint(world); }
}  // namespace

// Takes 18 frames, about 0.3 s: one for the press, ten for the moves, six of holding still and one
// for the release. Both screen points are computed once at the start, so the view should be at
// rest when this is called.
void PlayFixture::DragHeroTo(int tower, int floor) {
  plat::Vector3 from = ScreenOf(Player::Instance->transform()->position());
  plat::Vector3 to = ScreenOf(Floor(tower, floor)->transform()->position());
  plat::Input::InjectPointerDown(from.x, from.y);
  Run(1.0 / 60.0);
  for (int i = 1; i <= 10; ++i) {
    plat::Vector3 p = from + (to - from) * (float(i) / 10.0f);
    plat::Input::InjectPointerMove(p.x, p.y);
    Run(1.0 / 60.0);
  }
  Run(0.1);
  plat::Input::InjectPointerUp(to.x, to.y);
  Run(1.0 / 60.0);
}

void PlayFixture::TapFloor(int tower, int floor) {
  // Aims 100 units above the floor's origin in its own space. Press and release share one point,
  // so the gesture has no movement that could make it a drag.
  plat::Vector3 p = ScreenOf(Floor(tower, floor)->transform()->TransformPoint({0, 100, 0}));
  plat::Input::InjectPointerDown(p.x, p.y);
  Run(1.0 / 60.0);
  plat::Input::InjectPointerUp(p.x, p.y);
  Run(1.0 / 60.0);
}

BlockObject* PlayFixture::Floor(int tower, int floor) const { return Tower(tower)->listBlock.at(floor).get(); }

TowerEnemy* PlayFixture::Tower(int tower) const { return LevelController::Instance->towerEnemy.at(tower); }

double PlayFixture::MessageTime(const std::string& type) const {
  for (const auto& s : messages_)
    if (s.text == type) return s.time;
  return -1;
}

int PlayFixture::MessageCount(const std::string& type) const {
  int n = 0;
  for (const auto& s : messages_) n += s.text == type;
  return n;
}

double PlayFixture::LogTime(const std::string& text) const {
  for (const auto& s : logs_)
    if (s.text == text) return s.time;
  return -1;
}

}  // namespace game
