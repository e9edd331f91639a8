#pragma once
// The two framing moves of a level, done on canvas rectangles: the opening glide from the
// target back to the whole level, and the end-of-level zoom onto the hero's floor.
#include "game/play/PlayArt.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace game {

class RectOffsets;

class CamFollow : public plat::Component {
 public:
  static constexpr float kOpeningScale = 1.5f;
  static constexpr float kZoomScale = 1.5f;
  static constexpr float kZoomTime = 0.5f;
  // The followed hero is drawn at this sorting order once the dark layer is up, so it stands out.
  static constexpr int kAboveDarkOrder = PlayArt::kHeroLiftedOrder;

  plat::GameObject* objectToFollow = nullptr;
  plat::GameObject* canvas = nullptr;
  RectOffsets* rf = nullptr;
  RectOffsets* levelMain = nullptr;
  plat::GameObject* layerBlack = nullptr;
  float speed = 2;
  float camSize = 2.5f;

  plat::Routine FollowTargetStartLevel(plat::Vector2 target);
  void FollowPlayer(int numberBlock);
  plat::Routine ScaleOverTime(plat::Vector3 targetScale, float duration);
  plat::Routine TransformOverTime(int numberBock, float duration);

  // The opening move is running (dragging is blocked meanwhile).
  bool opening() const { return opening_; }

 private:
  void ShowLayerBlack();

  bool opening_ = false;
};

}  // namespace game
