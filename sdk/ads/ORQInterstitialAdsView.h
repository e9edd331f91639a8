#pragma once
// The visible face of ORQInterstitialAds: the ad picture over a dark backdrop on a canvas
// above the game, the countdown badge, and the close button once the countdown allows it.
// Pressing the picture reports a click; everything follows the view's state changes.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "sdk/ads/AdViewParts.h"

namespace plat {
class Button;
class Image;
}  // namespace plat

namespace orq {

class ORQInterstitialAds;

class ORQInterstitialAdsView : public plat::Component {
 public:
  // An object with the view and this skin (the controller's default templates).
  static plat::Template MakeTemplate(std::string name);

  void Awake() override;
  void OnDestroy() override;

  plat::Image* adsImage() const { return adsImage_; }
  plat::Button* adArea() const { return area_; }
  plat::Button* closeButton() const { return close_; }
  const AdViewParts::CountDown& countDown() const { return count_; }
  const std::string& imageError() const { return imageError_; }

 private:
  void Apply(ORQInterstitialAds& v);

  ORQInterstitialAds* view_ = nullptr;
  plat::Image* adsImage_ = nullptr;
  plat::Button* area_ = nullptr;
  plat::Button* close_ = nullptr;
  AdViewParts::CountDown count_;
  bool imageTried_ = false;
  std::string imageError_;
};

}  // namespace orq
