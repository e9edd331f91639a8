#pragma once
// What the layers above the core do at the component's lifecycle points: the analytics
// trackers register here (ORQAnalytics::Attach), so the core never calls up into them.
#include <functional>

namespace orq {

struct SessionHooks {
  std::function<void()> onStart;            // after the automatic login is started
  std::function<void(bool pause)> onPause;  // pause and resume
  std::function<void()> onQuit;
  std::function<void()> onLogin;                 // after OnLoginSuccess has run
  std::function<void(float seconds)> onPlayTime;  // every DelaySendTimePlay seconds of game time
};

}  // namespace orq
