/*
 * Turns a step file into a time-sorted list and plays it back against the engine's frames. Load
 * reads the text and Parse builds the steps; Start hooks both ends of the frame, and Stop unhooks
 * them and writes the measured frame times. The two hooks share one cursor, next_: the
 * begin-of-frame hook feeds pointer and network steps, the end-of-frame hook handles shots and
 * quit. Each halts at a step that belongs to the other, so steps run strictly in list order.
 */
#include "app/spire-siege/InputScript.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/net/Network.h"
#include "platform/system/FileReader.h"
#include "platform/system/Log.h"

namespace app {

namespace {

constexpr double kTapHold = 0.05;  // seconds between the press and the release of a tap

// The steady clock cannot jump when the system time is set, so the difference of two readings is a
// true duration.
double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The cut comes before any word is read, so a shot's file name cannot contain "#".
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    Step step;
    // No leading number means either a blank or comment-only line, which is skipped, or a stray
    // first word, which is an error.
    if (!(words >> step.at)) {
      std::string rest;
      if (std::istringstream(line) >> rest) {
        error = "input script line " + std::to_string(number) + ": expected a time";
        return std::nullopt;
      }
      continue;  // blank
    }
    words >> step.action;
    const bool pointer = step.action == "tap" || step.action == "down" || step.action == "move" || step.action == "up";
    if (pointer) {
      if (!(words >> step.x >> step.y)) {
        error = "input script line " + std::to_string(number) + ": " + step.action + " needs X Y";
        return std::nullopt;
      }
    } else if (step.action == "shot") {
      if (!(words >> step.file)) {
        error = "input script line " + std::to_string(number) + ": shot needs a file";
        return std::nullopt;
      }
    } else if (step.action == "network") {
      if (!(words >> step.file) || (step.file != "off" && step.file != "on")) {
        error = "input script line " + std::to_string(number) + ": network needs off or on";
        return std::nullopt;
      }
    } else if (step.action != "quit") {
      error = "input script line " + std::to_string(number) + ": unknown step \"" + step.action + "\"";
      return std::nullopt;
    }
    // A tap is stored as two steps: "1.5 tap 540 1400" becomes a down at 1.5 and an up at 1.55, so
    // playback needs no tap case.
    if (step.action == "tap") {
      step.action = "down";
      Step up = step;
      up.action = "up";
      up.at += kTapHold;
      script.steps_.push_back(step);
      script.steps_.push_back(up);
    } else {
      script.steps_.push_back(step);
    }
  }
  // Playback stops at the first step not yet due, so the list must be in time order; a tap's
  // release can fall after the next line's step. Steps with equal times keep their file order.
  std::stable_sort(script.steps_.begin(), script.steps_.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::string text;
  try {
    text = plat::FileReader::ReadCapped(path);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return std::nullopt;
  }
  return Parse(text, error);
}

void InputScript::Start(std::function<bool(const std::string&)> shot, std::string frameTimesPath) {
  shot_ = std::move(shot);
  frameTimesPath_ = std::move(frameTimesPath);
  // Both hooks capture this, so the object must stay in place until Stop.
  preHook_ = plat::Engine::Get().AddHook(plat::FramePhase::BeginFrame, [this] { OnFrame(); },
                                         plat::FramePriority::kInputSource);
  postHook_ = plat::Engine::Get().AddHook(plat::FramePhase::EndFrame, [this] { OnFrameEnd(); });
}

void InputScript::Stop() {
  preHook_.Reset();
  postHook_.Reset();
  if (!frameTimesPath_.empty()) {
    std::ofstream out(frameTimesPath_);
    for (double ms : frameMs_) out << ms << "\n";
    // Cleared so that a second Stop does not write the file again.
    frameTimesPath_.clear();
  }
}

void InputScript::OnFrame() {
  const double now = plat::Time::unscaledTime();
  const float height = float(plat::Screen::height());
  while (next_ < steps_.size() && steps_[next_].at <= now) {
    const Step& s = steps_[next_];
    // The cursor stays on this step, so pointer steps listed after a shot wait for the next frame,
    // even when already due.
    if (s.action == "shot" || s.action == "quit") break;  // after the frame is done
    // Script y counts down from the top, injected y up from the bottom: at height 1920, 1400
    // becomes 520.
    const float y = height - s.y;
    if (s.action == "down") plat::Input::InjectPointerDown(s.x, y);
    if (s.action == "move") plat::Input::InjectPointerMove(s.x, y);
    if (s.action == "up") plat::Input::InjectPointerUp(s.x, y);
    // "off" forces the device offline; "on" gives the real signal back.
    if (s.action == "network") plat::Network::ForceReachable(s.file == "off" ? std::optional<bool>(false) : std::nullopt);
    ++next_;
  }
}

void InputScript::OnFrameEnd() {
  const double real = NowMs();
  // The first call has no earlier reading and only sets the base, so n frame ends give n - 1
  // durations.
  if (lastFrameReal_ >= 0) frameMs_.push_back(real - lastFrameReal_);
  lastFrameReal_ = real;
  const double now = plat::Time::unscaledTime();
  while (next_ < steps_.size() && steps_[next_].at <= now &&
         (steps_[next_].action == "shot" || steps_[next_].action == "quit")) {
    const Step& s = steps_[next_++];
    if (s.action == "quit") {
      plat::Engine::Get().Quit();
      return;
    }
    // A failed picture does not stop the run; failed_ stays set for the caller to check
    // afterwards.
    if (!shot_ || !shot_(s.file)) {
      plat::Log::Error("Input script: the screenshot " + s.file + " could not be saved");
      failed_ = true;
    }
  }
}

}  // namespace app
