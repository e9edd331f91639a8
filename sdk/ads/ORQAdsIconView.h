#pragma once
// The visible face of ORQAdsIcon: a small rounded tile with the ad picture, shown when the
// icon's delay has passed and its picture could be read; pressing it opens the store page.
// Inside the game's canvas it takes a place there; on its own it makes a canvas on top.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace plat {
class Button;
class GameObject;
class Image;
}  // namespace plat

namespace orq {

class ORQAdsIcon;

class ORQAdsIconView : public plat::Component {
 public:
  static constexpr float kCornerRadius = 0.2f;  // of the tile's side

  void Awake() override;
  void OnDestroy() override;
  // Where the tile sits in the parent (default: top right corner, 180 units).
  void Place(plat::Vector2 anchor, plat::Vector2 position, float size);

  plat::GameObject* iconBackground() const { return tile_; }
  plat::Image* adsImage() const { return adsImage_; }
  plat::Button* button() const { return button_; }
  const std::string& imageError() const { return imageError_; }

 private:
  void Apply(ORQAdsIcon& icon);

  ORQAdsIcon* icon_ = nullptr;
  plat::GameObject* tile_ = nullptr;
  plat::Image* adsImage_ = nullptr;
  plat::Button* button_ = nullptr;
  bool imageTried_ = false;
  std::string imageError_;
};

}  // namespace orq
