#include "app/spire-siege/ScriptedPlay.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "app/spire-siege/TraceWriter.h"
#include "game/data/DataController.h"
#include "game/data/LevelRecordsJson.h"
#include "game/play/LevelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RectTransform.h"
#include "platform/system/FileReader.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/ui/Button.h"
#include "tools/levels/LevelSolver.h"

namespace app {

using game::LevelPlayDriver;

namespace {

constexpr int kMaxRangeLevels = 100000;

bool ParseWhole(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

double Rounded(double t) { return std::round(t * 1e6) / 1e6; }

// A level table file of --level-config / --level-random, read and checked before the run.
template <class T>
std::shared_ptr<T> ReadTable(const std::string& option, const std::string& path, std::string& error) {
  std::string text;
  try {
    text = plat::FileReader::ReadCapped(path);
  } catch (const std::runtime_error& e) {
    error = "option --" + option + ": " + e.what();
    return nullptr;
  }
  try {
    return std::make_shared<T>(plat::json::FromJson<T>(text));
  } catch (const std::exception& e) {
    error = "option --" + option + ": \"" + path + "\" is not a level table: " + e.what();
    return nullptr;
  }
}

}  // namespace

bool ScriptedPlay::Wanted(const ScriptSettings& script) {
  return script.level || script.levels || script.plan || script.autoplay || script.levelConfig || script.levelRandom ||
         script.throughPanels;
}

bool ScriptedPlay::ParseRange(const std::string& text, int& first, int& last) {
  auto dash = text.find('-');
  std::string_view s = text;
  if (dash == std::string::npos) {
    if (!ParseWhole(s, first)) return false;
    last = first;
  } else if (!ParseWhole(s.substr(0, dash), first) || !ParseWhole(s.substr(dash + 1), last)) {
    return false;
  }
  return first >= 1 && last >= first && last - first < kMaxRangeLevels;
}

std::optional<ScriptedPlay::Setup> ScriptedPlay::FromOptions(const AppOptions& options, std::string& error) {
  const ScriptSettings& script = options.script;
  Setup setup;
  setup.autoplay = script.autoplay;
  setup.throughPanels = script.throughPanels;
  if (script.level && script.levels) {
    error = "use either --level or --levels, not both";
    return std::nullopt;
  }
  if (auto level = script.level) {
    if (*level < 1 || *level > kMaxRangeLevels) {
      error = "option --level needs a level number from 1, got \"" + std::to_string(*level) + "\"";
      return std::nullopt;
    }
    setup.levels.push_back(int(*level));
  } else if (auto range = script.levels) {
    int first = 0, last = 0;
    if (!ParseRange(*range, first, last)) {
      error = "option --levels needs A-B with 1 <= A <= B, got \"" + *range + "\"";
      return std::nullopt;
    }
    if (!setup.autoplay) {
      error = "option --levels plays a range with --autoplay only";
      return std::nullopt;
    }
    for (int l = first; l <= last; ++l) setup.levels.push_back(l);
  } else {
    // The first of the options that need a level, in the order of the help.
    const std::pair<bool, const char*> needsLevel[] = {{script.plan.has_value(), "plan"},
                                                       {script.autoplay, "autoplay"},
                                                       {script.levelConfig.has_value(), "level-config"},
                                                       {script.levelRandom.has_value(), "level-random"},
                                                       {script.throughPanels, "through-panels"}};
    for (const auto& [given, name] : needsLevel) {
      if (given) {
        error = std::string("option --") + name + " needs --level N (or --levels A-B)";
        return std::nullopt;
      }
    }
    error = "no level given";
    return std::nullopt;
  }
  if (auto plan = script.plan) {
    if (setup.autoplay) {
      error = "use either --plan or --autoplay, not both";
      return std::nullopt;
    }
    std::string why;
    setup.plan = LevelPlayDriver::ParsePlan(*plan, &why);
    if (!setup.plan) {
      error = "option --plan: " + why + " (moves are drag:T.F or tap:T.F, separated by commas)";
      return std::nullopt;
    }
  }
  if (auto file = script.levelConfig) {
    setup.levelConfig = ReadTable<game::LevelConfig>("level-config", *file, error);
    if (!setup.levelConfig) return std::nullopt;
  }
  if (auto file = script.levelRandom) {
    setup.levelRandom = ReadTable<game::LevelRandom>("level-random", *file, error);
    if (!setup.levelRandom) return std::nullopt;
  }
  setup.seconds = options.run.seconds;
  if (auto frames = options.run.frames) setup.seconds = double(*frames) / 60.0;
  return setup;
}

ScriptedPlay::ScriptedPlay(Setup setup, std::ostream& out, TraceWriter* trace)
    : setup_(std::move(setup)), out_(out), trace_(trace) {}

ScriptedPlay::~ScriptedPlay() = default;

void ScriptedPlay::Start() {
  if (!hook_) hook_ = plat::Engine::Get().AddHook(plat::FramePhase::EndFrame, [this] { OnFrame(); });
}

std::optional<std::vector<LevelPlayDriver::Move>> ScriptedPlay::SolverPlan(int level, std::string& note) {
  auto data = game::DataController::Instance ? game::DataController::Instance->GetDataByLevel(level) : nullptr;
  if (!data) {
    note = "the level has no data";
    return std::nullopt;
  }
  // The solver plays the game's own level record by the game's own rules.
  const spire::levels::SolveResult solved = spire::levels::LevelSolver::Solve(*data);
  if (!solved.winnable) {
    note = solved.error.empty() ? "the solver finds no winning plan" : "the solver: " + solved.error;
    return std::nullopt;
  }
  std::vector<LevelPlayDriver::Move> plan;
  for (const auto& m : solved.plan) plan.push_back({false, m.tower, m.floor});
  return plan;
}

bool ScriptedPlay::DataReady() {
  game::DataController* data = game::DataController::Instance;
  if (data == nullptr) return plat::Time::time() >= kDataWaitLimit;
  // The start-up loads the tables and then picks the highest unlocked level (currentLevel is 0
  // until then); a level chosen before it would be undone, and tracking would report that level.
  // A reload of the tables by the cloud services alone does not mean the start-up is over.
  return data->currentLevel != 0 || plat::Time::time() >= kDataWaitLimit;
}

// A later reload of the tables (remote configuration) must not swap the given table out.
void ScriptedPlay::PinTables() {
  game::DataController* data = game::DataController::Instance;
  if (data == nullptr) return;
  if (setup_.levelConfig && data->levelConfig != setup_.levelConfig) data->levelConfig = setup_.levelConfig;
  if (setup_.levelRandom && data->levelRandom != setup_.levelRandom) data->levelRandom = setup_.levelRandom;
}

void ScriptedPlay::BeginLevel(bool follow) {
  const int level = setup_.levels[index_];
  // Level 10 would invite the player to the menu's skin lesson with a notice that takes the
  // level's presses and whose OK leaves the level: a scripted run plays the level instead.
  if (level == 10 && !plat::Prefs::HasKey("done_tutorial_skin")) {
    plat::Log::Info("Scripted play: the skin lesson is skipped");
    plat::Prefs::SetInt("done_tutorial_skin", 1);
  }
  std::vector<LevelPlayDriver::Move> plan;
  std::string note;
  if (setup_.autoplay) {
    auto solved = SolverPlan(level, note);
    if (!solved && game::DataController::Instance && game::DataController::Instance->GetDataByLevel(level)) {
      // Nothing to play: report it and go on with the next level (through the panels there
      // is no way on without a win).
      levelStart_ = plat::Time::time();
      levelStartFrame_ = plat::Time::frameCount();
      Report(LevelPlayDriver::Outcome(), note);
      if (!setup_.throughPanels && ++index_ < setup_.levels.size()) return BeginLevel(false);
      return EndAfterDelay();
    }
    if (solved) plan = *solved;
  } else if (setup_.plan) {
    plan = *setup_.plan;
  }
  planSize_ = plan.size();
  plat::Log::Info("Scripted play: level " + std::to_string(level) + " plan \"" + LevelPlayDriver::FormatPlan(plan) + "\"");
  driver_ = std::make_unique<LevelPlayDriver>(std::move(plan));
  if (follow) {
    driver_->Follow();
  } else {
    driver_->Begin(level);
  }
  levelStart_ = plat::Time::time();
  levelStartFrame_ = plat::Time::frameCount();
  idleSince_ = -1;
  if (!follow) phase_ = Phase::Playing;
}

void ScriptedPlay::Report(const LevelPlayDriver::Outcome& o, const std::string& note) {
  plat::json::Value j = plat::json::Value::object();
  if (trace_) {
    j["t"] = Rounded(plat::Time::time());
    j["kind"] = "outcome";
  }
  j["level"] = setup_.levels[index_];
  j["result"] = o.decided ? (o.won ? "won" : "lost") : "undecided";
  // An undecided level is measured from its start to now.
  j["seconds"] = Rounded(o.decided ? o.gameSeconds : plat::Time::time() - levelStart_);
  j["frames"] = o.decided ? o.frames : int64_t(plat::Time::frameCount() - levelStartFrame_);
  if (!o.decided) {
    undecided_ = true;
    j["note"] = note.empty() ? o.note : note;
  }
  const std::string line = plat::json::Dump(j);
  if (trace_) {
    trace_->WriteLine(line);
  } else {
    out_ << line << std::endl;
  }
}

void ScriptedPlay::EndAfterDelay() {
  phase_ = Phase::Ending;
  endAt_ = plat::Time::time() + kEndDelay;
}

void ScriptedPlay::AfterOutcome(bool decided, bool won) {
  if (!setup_.throughPanels || !decided) {
    if (++index_ < setup_.levels.size()) {
      BeginLevel(false);
    } else {
      EndAfterDelay();
    }
    return;
  }
  const bool last = index_ + 1 >= setup_.levels.size();
  if (won) {
    if (last) return EndAfterDelay();
    ++index_;
    replays_ = 0;
  } else if (replays_ >= kReplayLimit) {
    // The plan loses every time: the levels after it cannot be reached.
    plat::Log::Info("Scripted play: level " + std::to_string(setup_.levels[index_]) + " lost " +
                    std::to_string(replays_ + 1) + " times, the run stops");
    if (!last) undecided_ = true;
    return EndAfterDelay();
  } else {
    ++replays_;
  }
  panelWon_ = won;
  phase_ = Phase::Panel;
  panelSince_ = plat::Time::time();
  buttonSince_ = pressedAt_ = -1;
  presses_ = 0;
  pointerDown_ = false;
}

bool ScriptedPlay::PressableCentre(const std::string& name, float& x, float& y) {
  plat::GameObject* g = plat::GameObject::Find(name);
  auto* button = g ? g->GetComponent<plat::Button>() : nullptr;
  auto* rect = g ? g->GetComponent<plat::RectTransform>() : nullptr;
  if (button == nullptr || rect == nullptr || !button->interactable || !button->isActiveAndEnabled()) return false;
  const plat::Rect r = rect->GetScreenRect();
  x = r.x + r.width * 0.5f;
  y = r.y + r.height * 0.5f;
  return true;
}

// A notice over the level takes every press until its OK is pressed, as a player would; the
// driver waits meanwhile (the hero is not ready under a modal cover).
bool ScriptedPlay::CloseNotice(double now) {
  if (pointerDown_) {
    plat::Input::InjectPointerUp(pressX_, pressY_);
    pointerDown_ = false;
    return true;
  }
  if (!PressableCentre(kNoticeButton, pressX_, pressY_)) {
    noticeSince_ = noticePressedAt_ = -1;
    return false;
  }
  // Pressed once it has settled on screen, and not again while it closes.
  if (noticeSince_ < 0) noticeSince_ = now;
  if (now - noticeSince_ < kPanelSettle || (noticePressedAt_ >= 0 && now - noticePressedAt_ < 1.0)) return true;
  plat::Log::Info(std::string("Scripted play: pressing ") + kNoticeButton);
  plat::Input::InjectPointerDown(pressX_, pressY_);
  pointerDown_ = true;
  noticePressedAt_ = now;
  return true;
}

std::string ScriptedPlay::PanelButton(bool won) {
  float x = 0, y = 0;
  if (!won) return kReplayButton;
  return PressableCentre(kNextButton, x, y) || !PressableCentre(kGiftNextButton, x, y) ? kNextButton : kGiftNextButton;
}

// The press is a finger's: down on the button's centre, up there the next frame. It is not
// repeated while the game may still be leading on (an ad on screen, the scene loading).
void ScriptedPlay::OnPanelFrame(double now) {
  if (driver_ && pressedAt_ >= 0 && driver_->started()) {
    phase_ = Phase::Playing;
    levelStart_ = now;
    levelStartFrame_ = plat::Time::frameCount();
    idleSince_ = -1;
    return;
  }
  if (pointerDown_) {
    plat::Input::InjectPointerUp(pressX_, pressY_);
    pointerDown_ = false;
    return;
  }
  if (pressedAt_ >= 0 && now - pressedAt_ < kPanelLimit) return;
  const std::string name = PanelButton(panelWon_);
  if (presses_ >= kPressTries || (pressedAt_ < 0 && now - panelSince_ >= kPanelLimit)) {
    plat::Log::Info("Scripted play: " + name + " did not lead to the next level, the run stops");
    undecided_ = true;
    return EndAfterDelay();
  }
  if (!PressableCentre(name, pressX_, pressY_)) {
    buttonSince_ = -1;
    return;
  }
  if (buttonSince_ < 0) buttonSince_ = now;
  if (now - buttonSince_ < kPanelSettle) return;
  plat::Log::Info("Scripted play: pressing " + name);
  plat::Input::InjectPointerDown(pressX_, pressY_);
  pointerDown_ = true;
  pressedAt_ = now;
  buttonSince_ = -1;
  if (presses_++ == 0) BeginLevel(true);
}

void ScriptedPlay::OnFrame() {
  if (phase_ == Phase::Done) return;
  PinTables();
  const double now = plat::Time::time();
  if (setup_.seconds && now + 1e-9 >= *setup_.seconds) {
    if (phase_ == Phase::Playing) {
      LevelPlayDriver::Outcome o = driver_->outcome();
      Report(o, o.decided ? "" : "the run reached --seconds");
    }
    phase_ = Phase::Ending;
    endAt_ = now;
  }
  switch (phase_) {
    case Phase::WaitData:
      if (DataReady()) {
        PinTables();
        BeginLevel(false);
      }
      return;
    case Phase::Playing: {
      if (CloseNotice(now)) return;
      const LevelPlayDriver::Outcome& o = driver_->outcome();
      std::string note;
      bool over = driver_->finished();
      if (!over && now - levelStart_ >= kLevelLimit) {
        over = true;
        note = "the level took longer than " + std::to_string(int(kLevelLimit)) + " s";
      }
      // Moves are counted as they are started; once the last one has played out and the hero
      // just stands there, nothing more will happen.
      if (!over && size_t(o.movesMade) >= planSize_ && LevelPlayDriver::HeroReady()) {
        if (idleSince_ < 0) idleSince_ = now;
        if (now - idleSince_ >= kIdleLimit) {
          over = true;
          note = planSize_ == 0 ? "no moves were given" : "the plan ended before the level was decided";
        }
      } else {
        idleSince_ = -1;
      }
      if (!over) return;
      Report(o, note);
      AfterOutcome(o.decided, o.won);
      return;
    }
    case Phase::Panel:
      OnPanelFrame(now);
      return;
    case Phase::Ending:
      if (now + 1e-9 < endAt_) return;
      phase_ = Phase::Done;
      ended_ = true;
      if (onEnd) {
        onEnd();
      } else {
        plat::Engine::Get().Quit();
      }
      return;
    case Phase::Done:
      return;
  }
}

}  // namespace app
