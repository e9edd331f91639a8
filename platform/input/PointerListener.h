#pragma once
// Components that react to the pointer on their object's colliders also derive from this.
// The object that gets the press keeps the pointer until release: OnMouseDrag comes for every
// pointer move while held and once per frame without a move (not in the frame of the press),
// OnMouseUp at release wherever the pointer is, OnMouseUpAsButton when released over the
// same object. Read Input::mousePosition() for the position.
namespace plat {

class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
};

}  // namespace plat
