#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider's own
// rect; the fill rect's anchors and the handle follow the value.
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace plat {

class RectTransform;

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  Slider() { pressedScale = 1; }

  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect, handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  float normalizedValue() const;
  void SetValue(float v);             // clamped (and rounded for whole numbers); notifies on a change
  void SetValueWithoutNotify(float v);

  void OnEnable() override;
  bool AcceptsDrag() const override { return IsInteractable(); }
  float DragThreshold() const override { return 0; }
  void OnPointerDown(Vector2 screen) override;
  void OnDrag(Vector2 screen) override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(Vector2 screen);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace plat
