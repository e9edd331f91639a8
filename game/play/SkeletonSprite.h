#pragma once
// The picture of a skeleton body: a world sprite on a child of the SkeletonAnimation, posed each
// frame from the current animation (idle breathing, attack lunge, run bounce, win hop, death
// fall), so the bodies read as alive without bone data.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace plat {
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace plat

namespace game {

class SkeletonSprite : public plat::Component {
 public:
  std::string sprite;             // picture key; for the hero, the skin's picture when there is one
  bool followSkin = false;        // the hero: pick the picture of the skeleton's skin
  std::string activeSprite;       // picture while the "active" animation plays (a sprung trap)
  plat::Vector2 size{180, 180};   // canvas units
  float baseY = 0;                // local y of the picture's centre
  bool faceLeft = false;          // enemies face the hero on the left

  // The picture for a skin name: the skin's own art, else the default hero.
  static std::string HeroSprite(const std::string& skinName);

  void Awake() override;
  void LateUpdate() override;

 private:
  plat::SkeletonAnimation* skeleton_ = nullptr;
  plat::SpriteRenderer* renderer_ = nullptr;
  std::string lastSkin_;
  // The pose of the animation last seen, worked out from its name once, not every frame.
  enum class Pose { Idle, Fall, Lunge, Bounce, Hop, Pulse };
  static Pose PoseOf(const std::string& animation);
  std::string poseAnimation_;
  Pose pose_ = Pose::Idle;
  bool showsActive_ = false;  // the animation is an "active" one (a sprung trap)
};

}  // namespace game
