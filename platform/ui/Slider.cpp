/*
 * Maps pointer positions to a value and the value to anchors. Presses and drags run
 * SetFromPointer, which ends in SetValue; that clamps, moves the visuals and then notifies. The
 * range and direction are plain fields, so a change to them shows after the next set or enable.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RectTransform.h"

namespace plat {

float Slider::Clamp(float v) const {
  // Sorted because std::clamp needs lo <= hi, while minValue may exceed maxValue on a reversed
  // slider.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  float old = value_;
  SetValueWithoutNotify(v);
  // Compares after clamping, so SetValue(5) at the top of a 0 to 1 range stays silent.
  if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool h = direction == Direction::LeftToRight;
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin = {0, 0};
    f->anchorMax = h ? Vector2{t, 1} : Vector2{1, t};
  }
  if (RectTransform* k = handleRect.get()) {
    if (h) {
      k->anchorMin = {t, 0};
      k->anchorMax = {t, 1};
    } else {
      k->anchorMin = {0, t};
      k->anchorMax = {1, t};
    }
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::SetFromPointer(Vector2 screen) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt || !IsInteractable()) return;
  Matrix2D inv;
  if (!rt->LocalToScreen().Invert(inv)) return;
  Vector2 local = inv.Apply(screen);
  Rect r = rt->rect();
  bool h = direction == Direction::LeftToRight;
  float extent = h ? r.width : r.height;
  if (extent <= 0) return;
  // With r.x = -50, width 200 and local.x = 100, t is 0.75; a pointer outside the rect sticks to
  // the nearer end.
  float t = std::clamp(((h ? local.x - r.x : local.y - r.y)) / extent, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(Vector2 screen) {
  Selectable::OnPointerDown(screen);
  SetFromPointer(screen);
}

void Slider::OnDrag(Vector2 screen) { SetFromPointer(screen); }

}  // namespace plat
