#pragma once
// A choice from a list: a click opens the list below the control (drawn above everything,
// with a full-screen catcher that closes it); choosing an item sets value and the caption.
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace plat {

class GameObject;
class Text;

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  UiEvent<int> onValueChanged;
  Ref<Text> captionText;
  float itemHeight = 96;
  float fontSize = 40;
  std::string listSprite = "panel", itemSprite = "panel_inner";

  int value() const { return value_; }
  void SetValue(int v);               // clamped to the options; notifies on a change
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& more);
  void ClearOptions();
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isExpanded() const { return bool(list_); }
  GameObject* listObject() const { return list_.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(Vector2 screen) override;

 private:
  int value_ = 0;
  Ref<GameObject> list_, blocker_;
};

}  // namespace plat
