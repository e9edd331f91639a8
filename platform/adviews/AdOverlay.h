#pragma once
// The visible side of the stand-in ads: a screen-space canvas above every screen of the game
// that draws full-screen ads and bottom banners, installed as the AdPresenter's view.
// An auto-close delay of S >= 0 presses the close button S seconds after it appears (timed
// runs without a player; rewarded ads close early with "ads-close-early"); it also folds an
// opened collapsible banner a few seconds after it appears.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/standins/AdPresenter.h"

namespace plat {

class BannerAdView;
class FullScreenAdView;
class Transform;

class AdOverlay : public Component, public IAdView {
 public:
  static constexpr int kSortingOrder = 30000;  // above every screen canvas
  static constexpr double kAutoCollapseAfter = 3;  // plus the auto-close delay

  // Makes the overlay (kept across scene loads) and installs it as the view.
  static AdOverlay* Install(const std::string& appName = "Spire Siege", double autoCloseSeconds = -1);

  std::string appName = "Spire Siege";
  double autoCloseSeconds = -1;  // < 0: only the player closes ads

  void ShowFullScreen(const FullScreenAdSpec& ad, std::function<void(bool watchedToEnd)> closed) override;
  void SetBanner(const std::string& owner, const std::string& adUnitId, bool visible, bool collapsible) override;

  // What is on screen (tests, tools).
  FullScreenAdView* TopFullScreen() const;
  std::vector<FullScreenAdView*> FullScreenViews() const;
  BannerAdView* Banner(const std::string& owner) const;  // null when hidden

  void Awake() override;
  void OnDestroy() override;

 private:
  Transform* banners_ = nullptr;
  Transform* fullScreen_ = nullptr;
  std::map<std::string, BannerAdView*> bannerViews_;
};

}  // namespace plat
