#pragma once
// An on/off switch: each click flips isOn; the on and off faces (objects, or sprites of
// an image) follow the state.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace plat {

class GameObject;
class Image;

class Toggle : public Selectable {
 public:
  Toggle() { pressedScale = 0.95f; }

  UiEvent<bool> onValueChanged;
  Ref<GameObject> onFace, offFace;   // shown while on / off
  Ref<Image> image;                  // gets onSprite / offSprite when set
  std::string onSprite = "toggle_on", offSprite = "toggle_off";

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);             // notifies on a change
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override;
  void OnPointerClick(Vector2 screen) override;

 private:
  void ShowFaces();
  bool isOn_ = false;
};

}  // namespace plat
