#pragma once
// A scroll view: dragging moves `content` inside `viewport` (default: this object); on
// release it glides on with decaying speed (inertia) and stays within bounds (Clamped) or
// springs back to them (Elastic). normalizedPosition: x 0 = left edge, y 1 = top edge.
// The viewport clips the content (a RectMask is put on it unless clipContent is off).
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/input/Rect.h"
#include "platform/engine/Component.h"
#include "platform/ui/UiPointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace plat {

class RectTransform;

class ScrollRect : public Component, public UiPointerHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content, viewport;
  bool horizontal = false, vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // speed kept after one second
  float elasticity = 0.1f;          // seconds to spring back (Elastic)
  bool clipContent = true;
  UiEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  // Content bounds and viewport rect in viewport units.
  Rect ContentBounds() const;
  Rect ViewRect() const;

  void OnEnable() override;
  void LateUpdate() override;
  bool AcceptsPress() const override { return false; }
  bool AcceptsDrag() const override { return isActiveAndEnabled(); }
  void OnBeginDrag(Vector2 screen) override;
  void OnDrag(Vector2 screen) override;
  void OnEndDrag(Vector2 screen) override;

 private:
  RectTransform* view() const;
  Vector2 ToViewLocal(Vector2 screen) const;
  Vector2 Overshoot(Vector2 delta) const;  // how far content at +delta would be out of bounds
  void MoveContentTo(Vector2 anchored);
  void EnsureClip();

  bool dragging_ = false;
  Vector2 pointerStart_, contentStart_, lastPos_;
  Vector2 velocity_;
  Vector2 lastNormalized_{-1, -1};
};

}  // namespace plat
