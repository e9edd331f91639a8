#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace plat {
class HeadlessRunner;
}

namespace orq {
class ORQCore;
}

// Calls every SDK module beyond analytics once against the backend and
// prints each answer on one line.
class ModuleTour {
 public:
  // renderAds: where to save pictures of the in-house ad views (and FILE-video.png).
  ModuleTour(plat::HeadlessRunner& runner, orq::ORQCore& core, std::ostream& out, std::optional<std::string> renderAds)
      : runner_(runner), core_(core), out_(out), renderAds_(std::move(renderAds)) {}
  // Number of steps that failed.
  int Run();

 private:
  // done(text, ok) reports the step's outcome; a step that never reports fails.
  using Done = std::function<void(const std::string& text, bool ok)>;
  void Step(const std::string& name, const std::function<void(Done)>& start, double seconds = 5);
  bool RunUntil(const std::function<bool()>& cond, double seconds);

  void User();
  void AppBugNewsletter();
  void Leaderboards();
  void TimedEvents();
  void MailBox();
  void Ads();

  plat::HeadlessRunner& runner_;
  orq::ORQCore& core_;
  std::ostream& out_;
  std::optional<std::string> renderAds_;
  int failures_ = 0;
};
