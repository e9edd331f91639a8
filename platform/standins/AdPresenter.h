#pragma once
// The seam between the stand-in ad SDKs and what the player sees. The window front end installs
// an IAdView that draws the ads; without one (headless runs, tests) a full-screen ad stays up for
// "ads-show-seconds" and then closes by itself, watched to the end unless "ads-close-early".
#include <functional>
#include <string>

namespace plat {

struct FullScreenAdSpec {
  std::string format;       // "INTER", "REWARDED", "APPOPEN"
  std::string adUnitId;
  std::string networkName;
  double countdownSeconds = 5;  // before the close button appears
};

class IAdView {
 public:
  virtual ~IAdView() = default;
  // Covers the screen; calls closed(watchedToEnd) once when the player closes it.
  virtual void ShowFullScreen(const FullScreenAdSpec& ad, std::function<void(bool watchedToEnd)> closed) = 0;
  // A bottom banner of one owner ("mediation", "collapsible") shown or hidden. `collapsible`:
  // this showing comes from a load that asked for a collapsible banner, so it opens large.
  virtual void SetBanner(const std::string& owner, const std::string& adUnitId, bool visible, bool collapsible) = 0;
};

class AdPresenter {
 public:
  static void SetView(IAdView* view);  // nullptr: headless timing
  static IAdView* View();
  static void ShowFullScreen(const FullScreenAdSpec& ad, std::function<void(bool watchedToEnd)> closed);
  static void SetBanner(const std::string& owner, const std::string& adUnitId, bool visible, bool collapsible = false);
  // Full-screen ads on screen right now (either path).
  static int FullScreenShowing();
  static void Reset();  // tests: no view, nothing showing
};

}  // namespace plat
