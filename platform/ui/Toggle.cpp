/*
 * Holds an on/off state and mirrors it in the faces and sprite; a click goes through SetIsOn,
 * which redraws before it notifies.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"

namespace plat {

void Toggle::SetIsOn(bool on) {
  // Ends here when nothing changes, so a listener that sets the same state again causes no loop.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowFaces();
}

void Toggle::ShowFaces() {
  if (GameObject* g = onFace.get()) g->SetActive(isOn_);
  if (GameObject* g = offFace.get()) g->SetActive(!isOn_);
  if (Image* i = image.get()) i->sprite = isOn_ ? onSprite : offSprite;
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowFaces();
}

void Toggle::OnPointerClick(Vector2) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace plat
