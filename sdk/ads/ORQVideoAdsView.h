#pragma once
// The visible face of ORQVideoAds on a canvas above the game. The "video" is the ad file's
// picture sequence: the frames of an animated GIF played at their own delays and looped
// (a still picture shows as one frame; any other file leaves the surface dark, the
// countdown and buttons still work). The countdown badge, then the close and install
// buttons and a reward notice follow the view's state.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "sdk/ads/AdMediaSprites.h"
#include "sdk/ads/AdViewParts.h"

namespace plat {
class Button;
class Image;
}  // namespace plat

namespace orq {

class ORQVideoAds;

class ORQVideoAdsView : public plat::Component {
 public:
  // Files larger than this are not played (the download cap of the controller).
  static size_t MaxVideoBytes();

  static plat::Template MakeTemplate(std::string name);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  plat::Image* surface() const { return surface_; }
  plat::Button* adArea() const { return area_; }
  plat::Button* closeButton() const { return close_; }
  plat::Button* installButton() const { return install_; }
  plat::GameObject* rewardNotice() const { return reward_; }
  const AdViewParts::CountDown& countDown() const { return count_; }
  int frameCount() const { return int(frames_.keys.size()); }
  int currentFrame() const { return current_; }
  const std::string& videoError() const { return videoError_; }

 private:
  void Apply(ORQVideoAds& v);
  void LoadVideo(const ORQVideoAds& v);
  void ShowFrameAt(int64_t elapsedMs);

  ORQVideoAds* view_ = nullptr;
  plat::Image* surface_ = nullptr;
  plat::Button* area_ = nullptr;
  plat::Button* close_ = nullptr;
  plat::Button* install_ = nullptr;
  plat::GameObject* reward_ = nullptr;
  AdViewParts::CountDown count_;
  AdMediaSprites::Sequence frames_;
  int64_t totalMs_ = 0;
  int64_t startTicks_ = 0;
  int current_ = -1;
  bool playing_ = false;
  bool videoTried_ = false;
  std::string videoError_;
};

}  // namespace orq
