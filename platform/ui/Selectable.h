#pragma once
// Base of the widgets: interactable (also switched off by canvas groups above), a short
// press feedback (the object shrinks while held) and a dimmed target graphic while off.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/render/Color.h"
#include "platform/ui/UiPointerHandler.h"

namespace plat {

class Graphic;

class Selectable : public Component, public UiPointerHandler {
 public:
  bool interactable = true;
  float pressedScale = 0.92f;          // 1 = no press feedback
  Ref<Graphic> targetGraphic;          // default: a graphic on the same object
  Color disabledTint{0.62f, 0.62f, 0.66f, 1};

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  bool AcceptsPress() const override { return IsInteractable(); }
  void OnPointerDown(Vector2 screen) override;
  void OnPointerUp(Vector2 screen) override;
  void OnPointerCancel() override;

 protected:
  void EndPress();
  Graphic* target() const;

 private:
  bool pressed_ = false;
  Vector3 restScale_{1, 1, 1};
  bool dimmed_ = false;
  Color restColor_;
};

}  // namespace plat
