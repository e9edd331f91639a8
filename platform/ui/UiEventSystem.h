#pragma once
// Routes the pointer of platform/input to interface elements: reads the pointer state each
// Update (after the input queue was worked off at the start of the frame), raycasts the
// graphics and calls UiPointerHandler methods. It lives on a hidden persistent object that
// the first widget creates. It also holds the keyboard focus for text fields: the window
// front end forwards typed text and keys.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"

namespace plat {

class GameObject;
class InputField;
class UiPointerHandler;

class UiEventSystem : public Component {
 public:
  enum class Key { Backspace, Enter, Escape, Left, Right, Home, End, Delete };

  static constexpr float kDragThreshold = 20;  // reference pixels

  static UiEventSystem* current();   // nullptr until a widget asked for it
  static UiEventSystem* Ensure();

  // The topmost handler under a screen point (for tests and tools).
  static GameObject* PickHandlerObject(Vector2 screen);

  // Keyboard: the front end calls these; they go to the focused field.
  static void TextInput(const std::string& utf8);
  static void KeyInput(Key key);
  static bool WantsTextInput();      // a field has the focus
  void SetFocus(InputField* field);  // nullptr clears
  InputField* focused() const { return focus_.get(); }

  void Update() override;

 private:
  void Press(Vector2 p);
  void Move(Vector2 p);
  void Release(Vector2 p);

  Ref<Component> press_;       // the handler that got the press
  Ref<Component> drag_;        // the handler that is dragging
  Ref<Component> dragCandidate_;
  Ref<InputField> focus_;
  Vector2 pressPos_, lastPos_;
  bool held_ = false;
  bool dragging_ = false;
};

}  // namespace plat
