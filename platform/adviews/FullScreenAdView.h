#pragma once
// One full-screen ad on the ad overlay: a dimmed cover over the game with a made-up creative.
//   INTER:    "Close in N", then a close button.
//   REWARDED: "Reward in N"; its close button is there from the start but closing before the
//             countdown ends forfeits the reward (closed(false)).
//   APPOPEN:  the app's name and a "Continue to app" button.
// closed(watchedToEnd) runs once, when the player closes it (or the auto-close presses for them).
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "platform/standins/AdPresenter.h"

namespace plat {

class Button;
class CanvasGroup;
class GameObject;
class Shape;
class Text;
class Transform;

class FullScreenAdView : public Component {
 public:
  static FullScreenAdView* Create(Transform* parent, const FullScreenAdSpec& ad,
                                  std::function<void(bool watchedToEnd)> closed, const std::string& appName,
                                  double autoCloseSeconds);

  const FullScreenAdSpec& ad() const { return ad_; }
  bool isRewarded() const { return ad_.format == "REWARDED"; }
  bool isAppOpen() const { return ad_.format == "APPOPEN"; }
  // Seconds left before the close button (or the reward); 0 once over.
  double RemainingSeconds() const;
  bool countdownOver() const { return RemainingSeconds() <= 0; }
  bool closeVisible() const;
  Button* closeButton() const { return close_; }
  Button* continueButton() const { return continue_; }
  Text* countdownText() const { return countdown_; }
  bool isClosed() const { return closed_ == nullptr; }

  // What the close button does (also the "Continue to app" button).
  void PressClose();

  void Update() override;

 private:
  void BuildCover(const std::string& appName);
  void BuildAppOpen(const std::string& appName);
  void Refresh();
  void Finish(bool watched);

  FullScreenAdSpec ad_;
  std::function<void(bool)> closed_;
  Time::Ticks openedAt_ = 0;
  double autoClose_ = -1;  // seconds after the countdown; < 0: never
  CanvasGroup* group_ = nullptr;
  Text* countdown_ = nullptr;
  Shape* countdownPill_ = nullptr;
  Button* close_ = nullptr;
  Button* continue_ = nullptr;
};

}  // namespace plat
