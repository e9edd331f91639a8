/*
 * Tracks two reversible changes to the object, the pressed scale and the disabled tint, each with
 * a flag and a saved original. Pointer events drive the scale, LateUpdate polls for the tint, and
 * OnDisable undoes both.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/Graphic.h"
#include "platform/ui/UiEventSystem.h"

namespace plat {

// Both the own flag and the canvas groups must allow it.
bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableOf(gameObject()); }

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::OnEnable() { UiEventSystem::Ensure(); }

void Selectable::OnDisable() {
  EndPress();
  if (dimmed_) {
    if (Graphic* g = target()) g->color = restColor_;
    dimmed_ = false;
  }
}

void Selectable::LateUpdate() {
  bool off = !IsInteractable();
  if (off == dimmed_) return;
  Graphic* g = target();
  // dimmed_ is left unchanged here, so the tint is tried again next frame.
  if (!g) return;
  if (off) {
    // Saved only on the change to off; saving each frame would take the tinted color as the
    // original.
    restColor_ = g->color;
    g->color = {restColor_.r * disabledTint.r, restColor_.g * disabledTint.g, restColor_.b * disabledTint.b,
                restColor_.a * disabledTint.a};
  } else {
    g->color = restColor_;
  }
  dimmed_ = off;
}

void Selectable::OnPointerDown(Vector2) {
  // A second press while held is ignored, or restScale_ would store the shrunken scale.
  if (!IsInteractable() || pressed_) return;
  pressed_ = true;
  restScale_ = transform()->localScale;
  if (pressedScale != 1)
    transform()->localScale = Vector3(restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z);
}

void Selectable::OnPointerUp(Vector2) { EndPress(); }
void Selectable::OnPointerCancel() { EndPress(); }

void Selectable::EndPress() {
  // Release, cancel and disable all end here, so a repeated call must do nothing.
  if (!pressed_) return;
  pressed_ = false;
  if (pressedScale != 1) transform()->localScale = restScale_;
}

}  // namespace plat
