/*
 * Holds the entered text in text_ and shows it, with a caret, through a separate Text. Text set by
 * code or typed passes through Filter, which applies the content type and the limit to whole code
 * points. Focus belongs to the UiEventSystem: this class asks for it or gives it up there, and
 * OnFocusChanged reports the end of an edit. Refresh rebuilds the display after each change and in
 * every LateUpdate.
 */
#include "platform/ui/InputField.h"

#include <cctype>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Text.h"

namespace plat {
namespace {
// Whole UTF-8 sequences: a lead byte and its continuation bytes.
template <class F>
void ForEachCodePoint(const std::string& s, F&& f) {
  for (size_t i = 0; i < s.size();) {
    // The first byte is taken whatever it is, so the loop advances even on a stray continuation
    // byte.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    f(s.substr(i, n));
    i += n;
  }
}
}  // namespace

size_t InputField::CodePoints(const std::string& s) {
  size_t n = 0;
  // Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter counts once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::string InputField::Filter(const std::string& in) const {
  std::string out;
  // The limit covers the text already there plus what is accepted from the input.
  size_t count = CodePoints(text_);
  ForEachCodePoint(in, [&](const std::string& cp) {
    if (characterLimit > 0 && count >= size_t(characterLimit)) return;
    unsigned char c = static_cast<unsigned char>(cp[0]);
    if (cp.size() == 1 && (c < 0x20 || c == 0x7f)) return;  // control characters never go in
    bool ok = true;
    switch (contentType) {
      case ContentType::Standard:
        break;
      case ContentType::IntegerNumber:
        // A minus is accepted only as the very first character, so neither the field nor this
        // input may hold anything before it.
        ok = cp.size() == 1 && (std::isdigit(c) || (c == '-' && text_.empty() && out.empty()));
        break;
      case ContentType::DecimalNumber:
        // Both the field and the accepted part are searched for a point, as one insert can bring
        // several: "1.2.3" becomes "1.23".
        ok = cp.size() == 1 && (std::isdigit(c) || (c == '-' && text_.empty() && out.empty()) ||
                                (c == '.' && text_.find('.') == std::string::npos && out.find('.') == std::string::npos));
        break;
      case ContentType::Alphanumeric:
        ok = cp.size() == 1 && std::isalnum(c);
        break;
    }
    if (!ok) return;
    out += cp;
    ++count;
  });
  return out;
}

void InputField::SetText(const std::string& t) {
  std::string old = text_;
  SetTextWithoutNotify(t);
  // Compares the filtered result, so input that filters down to the same text raises no event.
  if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  // Cleared first because Filter counts text_ towards the limit and looks there for a sign or a
  // point.
  text_.clear();
  text_ = Filter(t);
  Refresh();
}

bool InputField::isFocused() const {
  UiEventSystem* es = UiEventSystem::current();
  return es && es->focused() == this;
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  UiEventSystem::Ensure()->SetFocus(this);
}

void InputField::DeactivateInputField() {
  // isFocused() is true only when a current event system exists, so the pointer is not null here.
  if (isFocused()) UiEventSystem::current()->SetFocus(nullptr);
}

void InputField::OnFocusChanged(bool focused) {
  if (!focused) onEndEdit.Invoke(text_);
  Refresh();
}

void InputField::InsertText(const std::string& utf8) {
  std::string add = Filter(utf8);
  if (add.empty()) return;
  text_ += add;
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::HandleKey(UiEventSystem::Key key) {
  switch (key) {
    case UiEventSystem::Key::Backspace: {
      if (text_.empty()) return;
      // Steps back over continuation bytes to the lead byte, so a two-byte letter goes as a whole
      // and no broken UTF-8 is left.
      size_t i = text_.size() - 1;
      while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
      text_.erase(i);
      Refresh();
      onValueChanged.Invoke(text_);
      break;
    }
    // Both keys keep the text as typed; Escape does not restore the earlier value.
    case UiEventSystem::Key::Enter:
    case UiEventSystem::Key::Escape:
      DeactivateInputField();
      break;
    default:
      break;
  }
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnPointerClick(Vector2) { ActivateInputField(); }

void InputField::Refresh() {
  bool focused = isFocused();
  if (Text* t = textComponent.get()) {
    // A caret at the end that blinks twice a second (real time, so it blinks in pause too).
    bool caret = focused && std::fmod(Time::unscaledTime(), 1.0) < 0.5;
    // The caret goes only into the displayed string; text_ and the events never contain it.
    t->text = text_ + (caret ? "|" : "");
  }
  // The placeholder shows only while the field is empty and unfocused.
  if (Text* p = placeholder.get()) p->gameObject()->SetActive(text_.empty() && !focused);
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  Refresh();
}

}  // namespace plat
