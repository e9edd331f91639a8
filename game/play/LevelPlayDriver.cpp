/*
 * Plays a list of moves on the gameplay scene by injecting pointer events. Begin or Follow arms a
 * hook at the start of the frame, and OnFrame then steps a state machine: Idle waits for a ready
 * hero, StartMove presses, Dragging and Holding or else Tapping complete the gesture, and
 * WaitTaken lasts until the hero takes off or a timeout passes. The win or loss message arrives
 * through Handle and freezes the outcome. A press has to be paired with a release, which
 * LiftFinger sends when a run is cut short.
 */
#include "game/play/LevelPlayDriver.h"

#include <cctype>
#include <charconv>

#include "game/data/DataController.h"
#include "game/play/BlockObject.h"
#include "game/play/FloorStack.h"
#include "game/play/KeyObject.h"
#include "game/play/LevelController.h"
#include "game/play/MainGameScene.h"
#include "game/play/MessageManager.h"
#include "game/play/Player.h"
#include "game/play/TeleObject.h"
#include "game/play/TowerEnemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/UiRaycastTarget.h"
#include "platform/input/Screen.h"

namespace game {

namespace {
constexpr int kDragFrames = 12;    // the finger travels for 0.2 s
constexpr int kHoldFrames = 6;     // and rests on the floor long enough for a contact step
constexpr int kReadyFrames = 3;    // the hero must stay ready this long before the next move
constexpr int kTakenTimeout = 90;  // frames to wait for a move to take effect
constexpr float kTapAbove = 100;   // canvas units above the floor's centre: clear of its objects

// The whole text must be a number: "12" passes, while "12a" and an empty string fail.
bool ParseInt(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}
}  // namespace

// Runs of separators count as one, so "1.0,,tap:0.2" gives two moves. The first bad entry rejects
// the whole plan, whereas blank text is a valid plan with no moves.
std::optional<std::vector<LevelPlayDriver::Move>> LevelPlayDriver::ParsePlan(std::string_view text, std::string* error) {
  std::vector<Move> plan;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i])))) ++i;
    if (i >= text.size()) break;
    size_t end = i;
    while (end < text.size() && text[end] != ',' && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view entry = text.substr(i, end - i);
    i = end;
    Move m;
    if (auto colon = entry.find(':'); colon != std::string_view::npos) {
      std::string_view kind = entry.substr(0, colon);
      if (kind == "tap")
        m.tap = true;
      else if (kind != "drag") {
        if (error) *error = "unknown move kind \"" + std::string(kind) + "\"";
        return std::nullopt;
      }
      entry = entry.substr(colon + 1);
    }
    auto dot = entry.find('.');
    // The split is at the first dot, so "1.2.3" fails because "2.3" is no integer. The sign check
    // matters because FloorOf tests just the upper bounds.
    if (dot == std::string_view::npos || !ParseInt(entry.substr(0, dot), m.tower) ||
        !ParseInt(entry.substr(dot + 1), m.floor) || m.tower < 0 || m.floor < 0) {
      if (error) *error = "a move is written kind:T.F, got \"" + std::string(entry) + "\"";
      return std::nullopt;
    }
    plan.push_back(m);
  }
  return plan;
}

// Writes the form ParsePlan reads, so a parsed plan survives the round trip.
std::string LevelPlayDriver::FormatPlan(const std::vector<Move>& plan) {
  std::string out;
  for (const Move& m : plan) {
    if (!out.empty()) out += ',';
    out += (m.tap ? "tap:" : "drag:") + std::to_string(m.tower) + "." + std::to_string(m.floor);
  }
  return out;
}

LevelPlayDriver::LevelPlayDriver(std::vector<Move> plan) : plan_(std::move(plan)) {}

LevelPlayDriver::~LevelPlayDriver() {
  LiftFinger();
  // The manager was handed this object as a subscriber, so it has to be taken off both lists
  // before it goes away.
  if (subscribed_ && MessageManager::Instance) {
    MessageManager::Instance->RemoveSubcriber(TeeMessageType::OnGameWin, this);
    MessageManager::Instance->RemoveSubcriber(TeeMessageType::OnGameLose, this);
  }
}

void LevelPlayDriver::LiftFinger() {
  // A run stopped in the middle of a move must not leave the finger down: the next press
  // would be taken for a move of that finger and reach nothing.
  if (phase_ == Phase::Dragging || phase_ == Phase::Holding || phase_ == Phase::Tapping)
    plat::Input::InjectPointerUp(to_.x, to_.y);
  phase_ = Phase::Idle;
}

void LevelPlayDriver::Begin(int level) {
  if (!plat::SceneManager::IsRegistered(MainGameScene::kName)) MainGameScene::Register();
  if (DataController::Instance) DataController::Instance->currentLevel = level;
  // Must come before LoadScene: Follow notes the controller that is about to be replaced, and
  // afterwards that could already be the new one.
  Follow();
  plat::SceneManager::LoadScene(MainGameScene::kName);
}

void LevelPlayDriver::Follow() {
  if (MessageManager::Instance && !subscribed_) {
    MessageManager::Instance->AddSubcriber(TeeMessageType::OnGameWin, this);
    MessageManager::Instance->AddSubcriber(TeeMessageType::OnGameLose, this);
    subscribed_ = true;
  }
  // Used for comparison and not dereferenced, so it may outlive the controller it points to.
  staleLevel_ = LevelController::Instance;
  if (!hook_) hook_ = plat::Engine::Get().AddHook(plat::FramePhase::BeginFrame, [this] { OnFrame(); });
  outcome_ = Outcome();
  stopped_ = false;
  // The plan itself is kept, so another Begin or Follow plays it again from its first move.
  next_ = 0;
  LiftFinger();
  active_ = false;
  startFrame_ = plat::Time::frameCount();
}

void LevelPlayDriver::Handle(const Message& message) {
  if (message.type == TeeMessageType::OnGameWin) Finish(true);
  if (message.type == TeeMessageType::OnGameLose) Finish(false);
}

void LevelPlayDriver::Finish(bool won) {
  // The first result stands, and time and frames stay those of that moment.
  if (outcome_.decided) return;
  outcome_.decided = true;
  outcome_.won = won;
  outcome_.gameSeconds = plat::Time::time() - startTime_;
  outcome_.frames = plat::Time::frameCount() - startFrame_;
}

bool LevelPlayDriver::HeroReady() {
  Player* hero = Player::Instance;
  LevelController* level = LevelController::Instance;
  // A decided level is refused at once, although its message, which ends the run, comes two
  // seconds later.
  if (hero == nullptr || level == nullptr || !level->built() || !level->introDecided() || level->levelOver()) return false;
  if (!hero->canDragChangeBlock || hero->onDag || hero->state == PlayerState::RUN || hero->busy()) return false;
  if (level->towerChanging()) return false;
  // A modal cover (a notice) takes every press until it is closed.
  for (plat::UiRaycastTarget* cover : plat::GameObject::FindObjectsOfType<plat::UiRaycastTarget>())
    if (cover->blocksWorld && cover->isActiveAndEnabled()) return false;
  // A finger aims at where a floor stands: not at one still falling into a cleared floor's place.
  for (FloorStack* stack : plat::GameObject::FindObjectsOfType<FloorStack>())
    if (!stack->settled()) return false;
  for (KeyObject* key : plat::GameObject::FindObjectsOfType<KeyObject>())
    if (key->flying()) return false;
  // A teleporter that is already dead does not hold up the next move, even if it still reports
  // busy.
  for (TeleObject* tele : plat::GameObject::FindObjectsOfType<TeleObject>())
    if (tele->busy() && !tele->dead()) return false;
  return true;
}

// Gives null for an index past the end, for a floor that is gone and for an inactive one, so the
// caller has a single case to handle.
BlockObject* LevelPlayDriver::FloorOf(const Move& m) {
  LevelController* level = LevelController::Instance;
  if (level == nullptr || m.tower >= int(level->towerEnemy.size())) return nullptr;
  TowerEnemy* tower = level->towerEnemy[m.tower];
  if (tower == nullptr || m.floor >= int(tower->listBlock.size())) return nullptr;
  BlockObject* block = tower->listBlock[m.floor].get();
  return block && block->gameObject()->activeInHierarchy() ? block : nullptr;
}

plat::Vector3 LevelPlayDriver::ToScreen(plat::Vector3 world) {
  plat::Camera* cam = plat::Camera::main();
  return cam ? cam->WorldToScreenPoint(world) : world;
}

void LevelPlayDriver::StartMove(const Move& m) {
  BlockObject* floor = FloorOf(m);
  // Counted before the floor is looked up, so a move that cannot be made counts as well. The phase
  // then stays Idle and the plan goes on with its next entry.
  outcome_.movesMade++;
  if (floor == nullptr || Player::Instance == nullptr) {
    outcome_.note = "move " + FormatPlan({m}) + ": no such floor in the level";
    return;
  }
  floor_ = floor;
  plat::Vector3 centre = floor->transform()->position();
  const plat::Vector3 hero = ToScreen(Player::Instance->transform()->position());
  // No finger reaches a hero out of view (a teleport can carry it onto a later tower): a
  // player taps the floor then.
  const bool inView = hero.x >= 0 && hero.y >= 0 && hero.x < float(plat::Screen::width()) &&
                      hero.y < float(plat::Screen::height());
  if (m.tap || !inView) {
    // The offset is in the floor's own space, so it shrinks along with a level that is framed
    // smaller.
    to_ = ToScreen(floor->transform()->TransformPoint({0, kTapAbove, 0}));
    plat::Input::InjectPointerDown(to_.x, to_.y);
    phase_ = Phase::Tapping;
  } else {
    from_ = hero;
    to_ = ToScreen(centre);
    plat::Input::InjectPointerDown(from_.x, from_.y);
    phase_ = Phase::Dragging;
  }
  phaseFrames_ = 0;
}

void LevelPlayDriver::OnFrame() {
  if (outcome_.decided) return;
  // Until a controller other than the replaced one appears, frames are skipped, so loading time
  // does not enter the outcome.
  if (!active_) {
    // The first frame of the gameplay scene: the clock of the outcome starts here.
    if (LevelController::Instance == nullptr || LevelController::Instance == staleLevel_) return;
    active_ = true;
    // Seconds and frames both count from here.
    startTime_ = plat::Time::time();
    startFrame_ = plat::Time::frameCount();
  }
  if (LevelController::Instance && LevelController::Instance->commingSoon &&
      LevelController::Instance->commingSoon->activeSelf()) {
    outcome_.note = "the level has no data: the coming-soon panel is shown";
    stopped_ = true;
    return;
  }
  // Counted before the switch, so the first dragging frame already covers a twelfth of the way and
  // the twelfth lands on the floor.
  phaseFrames_++;
  switch (phase_) {
    case Phase::Dragging: {
      // The finger follows a floor that falls into a cleared floor's place meanwhile.
      if (floor_) to_ = ToScreen(floor_->transform()->position());
      float t = float(phaseFrames_) / float(kDragFrames);
      plat::Vector3 p = from_ + (to_ - from_) * (t > 1 ? 1 : t);
      plat::Input::InjectPointerMove(p.x, p.y);
      if (phaseFrames_ >= kDragFrames) {
        phase_ = Phase::Holding;
        phaseFrames_ = 0;
      }
      return;
    }
    case Phase::Holding:
      // A floor destroyed in the meantime leaves the last aim point in use.
      if (floor_) to_ = ToScreen(floor_->transform()->position());
      plat::Input::InjectPointerMove(to_.x, to_.y);
      if (phaseFrames_ >= kHoldFrames) {
        plat::Input::InjectPointerUp(to_.x, to_.y);
        phase_ = Phase::WaitTaken;
        phaseFrames_ = 0;
      }
      return;
    case Phase::Tapping:
      // The press was sent by StartMove and the release follows one frame later, so the game gets
      // a frame with the finger down.
      plat::Input::InjectPointerUp(to_.x, to_.y);
      phase_ = Phase::WaitTaken;
      phaseFrames_ = 0;
      return;
    // A move that does nothing is given up after 90 frames, 1.5 seconds at 60 a second. It is not
    // repeated, because next_ has already moved on.
    case Phase::WaitTaken:
      // Until the hero has taken off (or the move turned out to do nothing).
      if ((Player::Instance && !Player::Instance->canDragChangeBlock) || phaseFrames_ >= kTakenTimeout) {
        phase_ = Phase::Idle;
        readyFrames_ = 0;
      }
      return;
    case Phase::Idle:
      break;
  }
  // With the plan used up the driver makes no more moves but still listens for the result, so
  // finished() can stay false until the caller's time limit.
  if (next_ >= plan_.size()) return;
  // The ready frames must be consecutive: after ready, ready, busy the count is back at 0 and
  // three more are needed. This bridges moments when one action has ended and the next has not yet
  // begun.
  readyFrames_ = HeroReady() ? readyFrames_ + 1 : 0;
  if (readyFrames_ < kReadyFrames) return;
  readyFrames_ = 0;
  StartMove(plan_[next_++]);
}

LevelPlayDriver::Outcome LevelPlayDriver::Play(int level, double maxSeconds, double step) {
  Begin(level);
  plat::HeadlessRunner runner(step);
  // Stops on a result, on a level without data or at the time limit; the lines below tell these
  // apart.
  runner.RunUntil([this] { return finished(); }, maxSeconds);
  if (!outcome_.decided && outcome_.note.empty())
    outcome_.note = next_ >= plan_.size() ? "the plan ended before the level was decided" : "time ran out";
  // Finish did not run in this case, so the frames are counted here, while gameSeconds stays 0.
  if (!outcome_.decided) outcome_.frames = plat::Time::frameCount() - startFrame_;
  return outcome_;
}

}  // namespace game
