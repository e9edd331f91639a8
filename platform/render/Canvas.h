#pragma once
// The root of a tree of interface elements. Screen space: the canvas is the reference
// resolution (1080x1920 logical pixels), drawn over the world and scaled into the window
// by the renderer. World space: the canvas's RectTransform is laid out in the object's
// local units and placed in the world through its Transform (in-level labels).
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/input/Rect.h"
#include "platform/render/Matrix2D.h"

namespace plat {

class Canvas : public Component {
 public:
  // ScreenSpaceCamera: laid out like ScreenSpace but sorted with the world by sortingOrder
  // (backgrounds behind the level, overlays between sprites).
  enum class RenderMode { ScreenSpace, WorldSpace, ScreenSpaceCamera };

  RenderMode renderMode = RenderMode::ScreenSpace;
  int sortingOrder = 0;
  bool overrideSorting = false;  // a nested canvas with its own sortingOrder
  bool raycasts = true;          // its graphics can be hit by the UI raycast (world canvases: off by default)

  void Awake() override;  // makes the UI raycast stack elements the way they are drawn
  void SetRenderMode(RenderMode m);
  // Stacking key of an element, as drawn: overlay canvases above the others, then the
  // sort order of its nearest overriding (or root) canvas.
  static long long StackKey(const GameObject* g);
  bool isScreenLaidOut() const { return renderMode != RenderMode::WorldSpace; }
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;

  // The canvas's own rect in canvas units (origin at its pivot) and its map to canvas space.
  Rect CanvasRect() const;
  Matrix2D RootMatrix() const;
  // Canvas units -> reference screen pixels (world canvases go through the main camera).
  Matrix2D CanvasToScreen() const;
  // Canvas units -> world (identity for screen space).
  Matrix2D CanvasToWorld() const;

  // Output pixels per canvas unit in an output of the given size (screen space).
  static float ScaleFactorFor(int outputWidth, int outputHeight);
};

}  // namespace plat
