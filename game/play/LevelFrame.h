#pragma once
// Frames the level in the play area: below the screen's top controls and above the band the
// bottom banner takes, zoomed out as far as the tallest standing tower needs. The frame only
// zooms out during a level (a tower that grows), never back in, so floors stay where the
// player last saw them.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class LevelFrame : public plat::Component {
 public:
  // Reference screen (1080x1920) in canvas units, origin at the centre.
  static constexpr float kScreenTop = 960, kScreenBottom = -960, kScreenRight = 540;
  // How far a tower's labels reach out from its centre (wider than its roof).
  static constexpr float kTowerReach = 280;
  // The banner strip (the folded collapsible and the mediation banner) at the bottom.
  static constexpr float kBannerBand = 170;
  // Where the top controls end when the screen cannot be asked (its usual layout).
  static constexpr float kDefaultHudBottom = kScreenTop - 460;
  static constexpr float kMargin = 14;
  static constexpr float kZoomOutRate = 6;  // per second, toward a smaller scale

  struct Fit {
    float scale = 1;
    float x = 0, y = 0;  // canvas position of the level's origin
    bool operator==(const Fit&) const = default;
  };
  // The largest scale (at most 1) that puts level content [contentBottom, contentTop] inside
  // [areaBottom, areaTop], its bottom on the area's bottom. Framed smaller, the level moves
  // right so that the next tower stays beyond the screen's edge (as at full size).
  static Fit FitInto(float contentBottom, float contentTop, float areaBottom, float areaTop);
  static float XFor(float scale);
  // Level content of a tower of `floors` floors: the floors, the roof, a little of the foot.
  static float ContentBottom();
  static float ContentTop(int floors);

  // The play area in canvas units.
  float areaTop() const { return hudBottom_ - kMargin; }
  static float AreaBottom() { return kScreenBottom + kBannerBand + kMargin; }
  float scale() const { return fit_.scale; }
  const Fit& fit() const { return fit_; }
  // Floors of the tallest tower standing now.
  int TallestTower() const;

  // The towers are found under this object when the level starts.
  void Start() override;
  void LateUpdate() override;

 private:
  bool MeasureHud();
  void Apply();

  std::vector<plat::Transform*> towers_;
  float hudBottom_ = kDefaultHudBottom;
  bool hudMeasured_ = false;
  bool placed_ = false;
  Fit fit_;
};

}  // namespace game
