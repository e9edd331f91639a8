/*
 * Draws a whole body as one sprite and fakes its motion with an offset, scale, turn and alpha
 * computed from the skeleton's current animation. Awake finds the skeleton and the renderer;
 * LateUpdate then reads the skin, animation name and track time and writes the result. Each frame
 * starts again from the rest values (baseY, size), so no motion accumulates. The pose is kept
 * until the animation name changes.
 */
#include "game/play/SkeletonSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265f;
bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }
}  // namespace

std::string SkeletonSprite::HeroSprite(const std::string& skinName) {
  if (!skinName.empty() && skinName != "default" && plat::SpriteLibrary::Get().Has(skinName)) return skinName;
  return "hero";
}

// Matches parts of names in order, and the first hit wins: "atk_run" would give Lunge, not Bounce.
// A name with no known part falls through to Idle.
SkeletonSprite::Pose SkeletonSprite::PoseOf(const std::string& name) {
  if (Has(name, "die") || Has(name, "lose")) return Pose::Fall;
  if (Has(name, "atk")) return Pose::Lunge;
  if (Has(name, "run") || Has(name, "fly")) return Pose::Bounce;
  if (Has(name, "win") || Has(name, "find") || Has(name, "get_key") || Has(name, "open")) return Pose::Hop;
  if (Has(name, "active")) return Pose::Pulse;
  return Pose::Idle;
}

void SkeletonSprite::Awake() {
  skeleton_ = gameObject()->GetComponentInParent<plat::SkeletonAnimation>();
  renderer_ = GetComponent<plat::SpriteRenderer>();
  if (renderer_ == nullptr) renderer_ = gameObject()->AddComponent<plat::SpriteRenderer>();
  renderer_->sprite = followSkin ? HeroSprite("") : sprite;
  renderer_->size = size;
  renderer_->flipX = faceLeft;
  transform()->localPosition.y = baseY;
}

void SkeletonSprite::LateUpdate() {
  if (renderer_ == nullptr) return;
  // The picture shows and hides with the skeleton component; with no skeleton it stays visible in
  // its rest pose.
  renderer_->SetEnabled(skeleton_ == nullptr || skeleton_->enabled());
  if (skeleton_ == nullptr) return;
  if (followSkin && skeleton_->skinName() != lastSkin_) {
    lastSkin_ = skeleton_->skinName();
    renderer_->sprite = HeroSprite(lastSkin_);
  }
  const plat::AnimationClip* clip = skeleton_->CurrentClip(0);
  const std::string& name = skeleton_->AnimationName();
  if (name != poseAnimation_) {
    poseAnimation_ = name;
    pose_ = PoseOf(name);
    showsActive_ = Has(name, "active");
  }
  // With no clip, or one of zero length, one second stands in, which also avoids dividing by zero
  // below.
  const double duration = clip && clip->duration > 0 ? clip->duration : 1.0;
  const float time = float(skeleton_->CurrentTrackTime(0));
  const float u = float(std::clamp(time / duration, 0.0, 1.0));  // progress of a one-shot entry
  const float clock = float(plat::Time::time());
  const float facing = faceLeft ? -1.0f : 1.0f;

  float dx = 0, dy = 0, sx = 1, sy = 1, rot = 0, alpha = 1;
  switch (pose_) {
    case Pose::Fall:
      // Topple backwards and fade.
      rot = -facing * 80.0f * std::min(1.0f, u * 2.0f);
      // The turn is complete at u = 0.5, while the sinking and fading run on to the end, where dy
      // is -20 and alpha 0.3.
      dy = -20.0f * u;
      alpha = 1.0f - 0.7f * u;
      break;
    case Pose::Lunge: {
      // Out and back within the first part of the clip: the peak comes at u = 0.36 (0.36 * 1.4 is
      // about 0.5), the return at about 0.71, and the min holds the body at rest after that.
      const float lunge = std::sin(std::min(1.0f, u * 1.4f) * kPi);
      dx = facing * 45.0f * lunge;
      rot = -facing * 10.0f * lunge;
      break;
    }
    case Pose::Bounce: {
      // The absolute value turns each half wave into a hop, about one every 0.26 s; the body is
      // squashed to 0.96 at the bottom and stretched to 1.02 at the top.
      const float step = std::abs(std::sin(clock * 12.0f));
      dy = 12.0f * step;
      sy = 0.96f + 0.06f * step;
      break;
    }
    case Pose::Hop:
      dy = 28.0f * std::abs(std::sin(clock * 6.0f));
      break;
    case Pose::Pulse:
      sy = 0.9f + 0.1f * std::abs(std::cos(clock * 10.0f));
      break;
    case Pose::Idle: {
      // Idle: a slow breath, out of step between neighbours (by place, so pictures repeat run to run).
      const float phase = transform()->parent() ? transform()->parent()->position().x * 1.7f : 0.0f;
      sy = 1.0f + 0.03f * std::sin(clock * 3.0f + phase);
      sx = 1.0f - 0.015f * std::sin(clock * 3.0f + phase);
      break;
    }
  }
  if (!activeSprite.empty()) renderer_->sprite = showsActive_ ? activeSprite : sprite;
  // Moving the centre by half the height change keeps the feet in place: with size.y 180 and sy
  // 0.9 the centre drops 9, and the lower edge stays at 90 below baseY.
  transform()->localPosition = {dx, baseY + dy + (sy - 1.0f) * size.y * 0.5f, 0};
  transform()->localRotationZ = rot;
  renderer_->size = {size.x * sx, size.y * sy};
  renderer_->color.a = alpha;
}

}  // namespace game
