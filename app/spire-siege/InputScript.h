#pragma once
// --input-script FILE: timed pointer events and screenshots, fed through the same input path
// as the window's mouse, so a run can be driven and pictured without a person (screen tests).
// One step per line, "#" starts a comment; times are game seconds since the start:
//   1.5 tap 540 1400      press and release (reference pixels, origin top-left)
//   2.0 down X Y | move X Y | up X Y
//   3.0 shot FILE         save a PNG of the screen as it is now
//   4.0 network off|on    the device goes offline / back to its real network state
//   9.0 quit
// --frame-times FILE writes the real duration of every frame in milliseconds, one per line.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"

namespace app {

class InputScript {
 public:
  struct Step {
    double at = 0;
    std::string action;  // down, move, up, shot, network, quit
    float x = 0, y = 0;
    std::string file;  // shot: the picture; network: "off" or "on"
  };

  // nullopt with `error` naming the bad line.
  static std::optional<InputScript> Parse(const std::string& text, std::string& error);
  static std::optional<InputScript> Load(const std::string& path, std::string& error);

  const std::vector<Step>& steps() const { return steps_; }

  // Installs the frame hooks; `shot(file)` saves a picture (false: failed).
  void Start(std::function<bool(const std::string&)> shot, std::string frameTimesPath);
  void Stop();
  bool failed() const { return failed_; }

 private:
  void OnFrame();
  void OnFrameEnd();

  std::vector<Step> steps_;
  size_t next_ = 0;
  std::function<bool(const std::string&)> shot_;
  std::string frameTimesPath_;
  std::vector<double> frameMs_;
  double lastFrameReal_ = -1;
  plat::FrameHook preHook_, postHook_;
  bool failed_ = false;
};

}  // namespace app
