#pragma once
// The rectangle of an interface element, laid out inside its parent's rectangle.
// Size = parentSize * (anchorMax - anchorMin) + sizeDelta; the pivot point sits at
// lerp(anchorMin, anchorMax, pivot) of the parent plus anchoredPosition. The object's
// Transform adds its localPosition (x, y) on top (tweens move elements through it) and
// supplies localScale and localRotationZ about the pivot.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/input/Rect.h"
#include "platform/render/Matrix2D.h"

namespace plat {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};

  Vector2 offsetMin() const;  // lower-left corner relative to the lower-left anchor
  Vector2 offsetMax() const;  // upper-right corner relative to the upper-right anchor
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }
  void StretchToParent();            // anchors 0..1, no offsets
  void SetSize(Vector2 size);        // sizeDelta so that the current size becomes `size`
  Vector3& localScale();

  Rect rect() const;                 // own units, origin at the pivot
  Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }
  Rect parentRect() const;           // the parent's rect (the canvas for a root element)

  // Own units -> the canvas's space (reference screen pixels for a screen-space canvas).
  Matrix2D LocalToCanvas() const;
  // Own units -> reference screen pixels (origin bottom-left).
  Matrix2D LocalToScreen() const;
  // Corners bottom-left, top-left, top-right, bottom-right: in screen pixels for a
  // screen-space canvas, in world units for a world-space one.
  void GetWorldCorners(Vector3 out[4]) const;
  Rect GetScreenRect() const;        // bounding box in reference screen pixels
  bool ContainsScreenPoint(Vector2 screen) const;
  Canvas* canvas() const;            // the root canvas above (or on) this object

  // The layout step alone: own units -> parent's units for a given parent rect.
  Matrix2D LocalMatrix(const Rect& parent) const;
  // Parent units -> canvas units for any transform (RectTransform or not) inside a canvas.
  static Matrix2D ToCanvasOf(const Transform* t, Rect* rectOut);
  // Where t is drawn (its pivot, anchors and all) in its root canvas's units; z is t's world z.
  // Transform::position() leaves the layout out, so points meant to line up with what the
  // player sees come from here.
  static Vector3 CanvasPosition(const Transform* t);
  // The world position t must be given (Transform::SetPosition) to be drawn at canvasPoint.
  static Vector3 WorldPositionDrawnAt(const Transform* t, Vector3 canvasPoint);
};

}  // namespace plat
