#pragma once
// The scripted run of --level / --levels: plays levels of the gameplay scene with a given
// plan or the solver's plan (through LevelPlayDriver, i.e. injected pointer events), prints
// one JSON outcome line per level, and ends the run 3 s after the last outcome or at --seconds.
// Each level is started directly, unless --through-panels: then the first one is, and the
// bot presses the result panel's buttons as a player would (Next after a win, Replay after a
// loss), so the level flow with its interstitials, rewards and unlocks runs as in play.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/spire-siege/AppOptions.h"
#include "game/play/LevelPlayDriver.h"
#include "platform/engine/FrameLoop.h"

namespace game {
struct LevelConfig;
struct LevelRandom;
}  // namespace game

namespace app {

class TraceWriter;

class ScriptedPlay {
 public:
  static constexpr const char* kBootScene = "PlayBoot";  // the boot scene without the splash's scene choice
  static constexpr double kEndDelay = 3;                 // game seconds after the last outcome
  static constexpr double kLevelLimit = 300;             // game seconds a level may take at most
  static constexpr double kIdleLimit = 15;               // plan done, hero idle this long: undecided
  static constexpr double kDataWaitLimit = 3;            // the data component's tables, at the latest
  static constexpr int kExitUndecided = 3;
  static constexpr double kPanelSettle = 1.0;  // game seconds the panel's button is shown before the press
  static constexpr double kPanelLimit = 30;    // for the button to show, and for the next level after a press
  static constexpr int kPressTries = 3;
  static constexpr int kReplayLimit = 2;       // replays of a lost level before the run gives up
  // The buttons the bot presses, by the panel they sit on.
  static constexpr const char* kNextButton = "BtnNext";
  static constexpr const char* kGiftNextButton = "BtnContinue";  // "No, thanks" of the skin gift
  static constexpr const char* kReplayButton = "BtnReplay";
  static constexpr const char* kNoticeButton = "BtnOk";  // a notice over the level, closed first

  struct Setup {
    std::vector<int> levels;
    bool autoplay = false;
    std::optional<std::vector<game::LevelPlayDriver::Move>> plan;
    std::shared_ptr<game::LevelConfig> levelConfig;  // from --level-config
    std::shared_ptr<game::LevelRandom> levelRandom;  // from --level-random
    std::optional<double> seconds;
    bool throughPanels = false;  // --through-panels
  };

  // True when any scripted option is given (FromOptions then says whether they fit together).
  static bool Wanted(const ScriptSettings& script);
  // Checks and reads everything up front; nullopt with `error` for the exit code 2.
  static std::optional<Setup> FromOptions(const AppOptions& options, std::string& error);
  // "7" or "3-12".
  static bool ParseRange(const std::string& text, int& first, int& last);

  // Outcome lines go to `out`, or through `trace` (with game time) when tracing.
  ScriptedPlay(Setup setup, std::ostream& out, TraceWriter* trace);
  ~ScriptedPlay();
  ScriptedPlay(const ScriptedPlay&) = delete;
  ScriptedPlay& operator=(const ScriptedPlay&) = delete;

  // Installs the frame hook; the boot scene must be loading.
  void Start();
  // Called once when the run is over (default: Engine::Quit()).
  std::function<void()> onEnd;
  bool ended() const { return ended_; }
  // 0 when every level was decided, kExitUndecided otherwise.
  int exitCode() const { return undecided_ ? kExitUndecided : 0; }

  // The solver's plan for a level record of the game as drags; nullopt when it cannot be won.
  static std::optional<std::vector<game::LevelPlayDriver::Move>> SolverPlan(int level, std::string& note);

 private:
  enum class Phase { WaitData, Playing, Panel, Ending, Done };
  void OnFrame();
  bool DataReady();
  void PinTables();
  void BeginLevel(bool follow);
  void Report(const game::LevelPlayDriver::Outcome& o, const std::string& note);
  void EndAfterDelay();
  // After an outcome: the next level directly, the panel's button, or the end.
  void AfterOutcome(bool decided, bool won);
  void OnPanelFrame(double now);
  static std::string PanelButton(bool won);
  static bool PressableCentre(const std::string& name, float& x, float& y);

  Setup setup_;
  std::ostream& out_;
  TraceWriter* trace_;
  plat::FrameHook hook_;
  Phase phase_ = Phase::WaitData;
  size_t index_ = 0;
  std::unique_ptr<game::LevelPlayDriver> driver_;
  size_t planSize_ = 0;
  double levelStart_ = 0;
  int levelStartFrame_ = 0;
  double idleSince_ = -1;
  double endAt_ = 0;
  bool undecided_ = false;
  bool ended_ = false;
  // The panel step: the outcome it follows, when its button showed, the press under way.
  bool panelWon_ = false;
  double buttonSince_ = -1;
  double panelSince_ = 0;
  double pressedAt_ = -1;
  int presses_ = 0;
  int replays_ = 0;
  bool CloseNotice(double now);
  double noticeSince_ = -1, noticePressedAt_ = -1;
  bool pointerDown_ = false;
  float pressX_ = 0, pressY_ = 0;
};

}  // namespace app
