#pragma once
// A one-line text entry. A click gives it the keyboard focus (the front end then turns on
// SDL text input); typed text is appended, Backspace removes the last character, Enter or
// a click elsewhere ends the edit (onEndEdit). Content types filter what may be typed.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiEventSystem.h"

namespace plat {

class Text;

class InputField : public Selectable {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

  InputField() { pressedScale = 1; }

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;             // code points; 0 = no limit
  Ref<Text> textComponent, placeholder;
  UiEvent<const std::string&> onValueChanged, onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);  // filtered and cut to the limit; notifies on a change
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  // From the event system.
  void InsertText(const std::string& utf8);
  void HandleKey(UiEventSystem::Key key);
  void OnFocusChanged(bool focused);

  void OnDisable() override;
  void OnPointerClick(Vector2 screen) override;
  void LateUpdate() override;

  static size_t CodePoints(const std::string& utf8);

 private:
  std::string Filter(const std::string& utf8) const;
  void Refresh();
  std::string text_;
};

}  // namespace plat
