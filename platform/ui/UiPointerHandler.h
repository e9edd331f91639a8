#pragma once
// Components that take pointer input from the UI event system derive from this as well.
// A press goes to the first handler on the topmost hit element or its parents; it becomes
// a drag of the first drag handler there once the pointer moved past the drag threshold
// (a button inside a scroll view then loses its press and does not click).
#include "platform/engine/Vector2.h"

namespace plat {

class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual bool AcceptsPress() const { return true; }
  virtual bool AcceptsDrag() const { return false; }
  virtual float DragThreshold() const;  // reference pixels before a press becomes a drag
  // Positions are reference screen pixels (origin bottom-left).
  virtual void OnPointerDown(Vector2 /*screen*/) {}
  virtual void OnPointerUp(Vector2 /*screen*/) {}
  virtual void OnPointerClick(Vector2 /*screen*/) {}
  virtual void OnPointerCancel() {}  // the press turned into someone else's drag
  virtual void OnBeginDrag(Vector2 /*screen*/) {}
  virtual void OnDrag(Vector2 /*screen*/) {}
  virtual void OnEndDrag(Vector2 /*screen*/) {}
};

}  // namespace plat
