#pragma once
// A bottom banner of the ad overlay: a 1080 x 170 strip with a made-up advertiser and the "Ad"
// mark. Shown as collapsible it opens larger, with an arrow that folds it down to the strip.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace plat {

class Button;
class GameObject;
class Transform;

class BannerAdView : public Component {
 public:
  static constexpr float kWidth = 1080, kHeight = 170, kExpandedHeight = 560;

  static BannerAdView* Create(Transform* parent, const std::string& owner, const std::string& adUnitId,
                              bool collapsible);

  const std::string& owner() const { return owner_; }
  const std::string& adUnitId() const { return adUnitId_; }
  bool collapsible() const { return collapsible_; }
  bool expanded() const { return expanded_; }
  Button* collapseButton() const { return collapse_; }

  // Shown (again): as collapsible it opens expanded, else as the strip.
  void Present(const std::string& adUnitId, bool collapsible);
  void Collapse();

  // Runs without a player fold an opened banner after this many seconds; < 0: never.
  double autoCollapseSeconds = -1;
  void Update() override;

 private:
  void Build();

  std::string owner_, adUnitId_;
  bool collapsible_ = false, expanded_ = false;
  Time::Ticks openedAt_ = 0;
  GameObject* content_ = nullptr;
  Button* collapse_ = nullptr;
};

}  // namespace plat
