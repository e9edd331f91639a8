#pragma once
// Plays one level of the gameplay scene headless the way a finger would: each move drags the
// hero onto a floor, or taps a floor, through injected pointer events, made as soon as the
// hero may move and nothing of the previous move is still under way. A drag of a hero out of
// view is made as a tap, as a player would.
//
//   LevelPlayDriver driver(*LevelPlayDriver::ParsePlan("drag:0.0,tap:0.1"));
//   LevelPlayDriver::Outcome r = driver.Play(12);      // runs the engine until decided
//
// Needs the long-lived components (DataController with its tables, MessageManager).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/IMessageHandle.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

namespace game {

class BlockObject;

class LevelPlayDriver : public IMessageHandle {
 public:
  struct Move {
    bool tap = false;  // false: drag the hero there
    int tower = 0;     // enemy tower, as in the level data
    int floor = 0;     // floor of that tower, as in the level data
    bool operator==(const Move&) const = default;
  };
  struct Outcome {
    bool decided = false;    // OnGameWin or OnGameLose arrived
    bool won = false;
    double gameSeconds = 0;  // from the scene's start to the message
    int64_t frames = 0;
    int movesMade = 0;
    std::string note;        // why the run stopped undecided, or a move that could not be made
  };

  // "drag:1.0,tap:1.2"; entries separated by commas or blanks; a bare "T.F" is a drag.
  static std::optional<std::vector<Move>> ParsePlan(std::string_view text, std::string* error = nullptr);
  static std::string FormatPlan(const std::vector<Move>& plan);

  explicit LevelPlayDriver(std::vector<Move> plan);
  ~LevelPlayDriver() override;
  LevelPlayDriver(const LevelPlayDriver&) = delete;
  LevelPlayDriver& operator=(const LevelPlayDriver&) = delete;

  // Sets the level to play, loads the gameplay scene (registered if needed) and drives it from
  // the next frame on. The caller runs the frames (HeadlessRunner, the app's loop).
  void Begin(int level);
  // The same for a gameplay scene that the game itself loads next (a panel's Next or Replay):
  // drives the first new level controller that appears, at whatever level the game chose.
  void Follow();
  // Decided, or there is nothing to play (the level number has no data).
  bool finished() const { return outcome_.decided || stopped_; }
  // The level it drives has appeared (its first frame has run).
  bool started() const { return active_; }
  const Outcome& outcome() const { return outcome_; }
  // Begin, then runs headless frames until the level is decided or maxSeconds have passed.
  Outcome Play(int level, double maxSeconds = 180, double step = 1.0 / 60.0);

  // The hero may take the next move now (and nothing of the last one is pending).
  static bool HeroReady();

  void Handle(const Message& message) override;

 private:
  enum class Phase { Idle, Dragging, Holding, Tapping, WaitTaken };
  void OnFrame();
  void StartMove(const Move& m);
  static BlockObject* FloorOf(const Move& m);
  static plat::Vector3 ToScreen(plat::Vector3 world);
  void Finish(bool won);
  void LiftFinger();

  std::vector<Move> plan_;
  size_t next_ = 0;
  plat::FrameHook hook_;
  bool subscribed_ = false;
  bool active_ = false;
  bool stopped_ = false;
  Outcome outcome_;
  double startTime_ = 0;
  int startFrame_ = 0;
  // The move under way.
  Phase phase_ = Phase::Idle;
  int phaseFrames_ = 0;
  plat::Vector3 from_, to_;
  plat::Ref<BlockObject> floor_;  // the floor the move aims at
  int readyFrames_ = 0;
  const void* staleLevel_ = nullptr;  // the level controller of the scene being replaced
};

}  // namespace game
