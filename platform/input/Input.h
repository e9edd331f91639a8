#pragma once
// Pointer input. The window front end and the headless bot both push events into one queue
// (screen pixels, origin bottom-left, y up); the queue is worked off at the start of the
// next frame, before fixed steps and Update, in arrival order. Presses are delivered to the
// topmost collider under the pointer (through Camera::main()): the smallest world z first,
// then the draw order (HierarchyOrder, or a comparator the renderer installs). A collider on
// a body sends to the body's object. Only the primary pointer (button 0) exists.
#include <functional>

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace plat {

class Collider2D;
class GameObject;

class Input {
 public:
  static void InjectPointerDown(float screenX, float screenY);
  static void InjectPointerMove(float screenX, float screenY);
  static void InjectPointerUp(float screenX, float screenY);

  static Vector3 mousePosition();                // last known pointer position (z = 0)
  static bool GetMouseButton(int button);        // held now
  static bool GetMouseButtonDown(int button);    // went down during this frame's events
  static bool GetMouseButtonUp(int button);      // went up during this frame's events

  // Layers that pointer picking sees; default: every layer but Physics2D::kIgnoreRaycastLayer.
  static int raycastLayerMask();
  static void SetRaycastLayerMask(int mask);
  // aAbove(a, b): a is drawn above b. Empty restores HierarchyOrder.
  using DrawOrder = std::function<bool(const Collider2D* a, const Collider2D* b)>;
  static void SetDrawOrder(DrawOrder aAbove);

  // The object that a press at this screen point would reach, or nullptr (also under a modal
  // interface cover, UiRaycastTarget::blocksWorld).
  static GameObject* PickObject(Vector2 screen);

  // Runs in a BeginFrame hook of the engine (FramePriority::kPointer); tests may call it to work off the queue at once.
  static void ProcessEvents();
  // Drops queued events and pointer state (and is done when the engine is reset).
  static void Reset();

 private:
  friend class InputDriver;
  static void EnsureDriver();
};

}  // namespace plat
