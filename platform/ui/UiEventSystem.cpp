/*
 * Turns the polled state of mouse button 0 into calls on pointer handlers. Press picks a press
 * target and a drag target by walking up from the topmost hit, Move may turn the press into a
 * drag, and Release ends both and decides on the click. Targets and focus are held as Ref because
 * a handler may destroy objects between calls. Typed text and keys go to the focused field.
 */
#include "platform/ui/UiEventSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/UiRaycast.h"
#include "platform/input/UiRaycastTarget.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiPointerHandler.h"

namespace plat {
namespace {

Ref<UiEventSystem>& Current() {
  static Ref<UiEventSystem> c;
  return c;
}

UiPointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<UiPointerHandler*>(c) : nullptr; }

// The first component up from `g` (itself included) that passes `want`.
template <class F>
Component* FindUp(GameObject* g, F&& want) {
  // The nearest object wins, and within one object the component order decides. Disabled or dying
  // components are passed over, so the search can go on to a parent.
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    for (int i = 0; i < o->componentCount(); ++i) {
      Component* c = o->GetComponentAt(i);
      if (!c || !c->isActiveAndEnabled() || c->isDestroying()) continue;
      if (UiPointerHandler* h = AsHandler(c); h && want(*h)) return c;
    }
  }
  return nullptr;
}

GameObject* TopHit(Vector2 p) {
  auto hits = UiRaycast::RaycastAll(p);
  return hits.empty() ? nullptr : hits.front()->gameObject();
}

}  // namespace

UiEventSystem* UiEventSystem::current() { return Current().get(); }

UiEventSystem* UiEventSystem::Ensure() {
  if (UiEventSystem* c = Current().get()) return c;
  GameObject* g = GameObject::Create("[EventSystem]");
  DontDestroyOnLoad(g);
  auto* es = g->AddComponent<UiEventSystem>();
  Current() = es;
  return es;
}

GameObject* UiEventSystem::PickHandlerObject(Vector2 screen) {
  Component* c = FindUp(TopHit(screen), [](UiPointerHandler& h) { return h.AcceptsPress(); });
  return c ? c->gameObject() : nullptr;
}

void UiEventSystem::Update() {
  Vector2 p = Input::mousePosition().xy();
  bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0), held = Input::GetMouseButton(0);
  // The order further down would press and then release, losing the new press. Down and up without
  // held is a quick tap, which that order handles.
  if (down && up && held) {  // released and pressed again within one frame
    Release(p);
    Press(p);
    return;
  }
  if (down) Press(p);
  if (held_ && (p.x != lastPos_.x || p.y != lastPos_.y)) Move(p);
  if (up) Release(p);
}

void UiEventSystem::Press(Vector2 p) {
  held_ = true;
  dragging_ = false;
  pressPos_ = lastPos_ = p;
  GameObject* hit = TopHit(p);
  Component* target = FindUp(hit, [](UiPointerHandler& h) { return h.AcceptsPress(); });
  Component* dragger = FindUp(hit, [](UiPointerHandler& h) { return h.AcceptsDrag(); });
  press_ = target;
  dragCandidate_ = dragger;
  drag_.reset();
  // Clicking elsewhere takes the focus away from a text field.
  if (focus_ && target != focus_.get()) SetFocus(nullptr);
  if (UiPointerHandler* h = AsHandler(target)) h->OnPointerDown(p);
}

void UiEventSystem::Move(Vector2 p) {
  lastPos_ = p;
  UiPointerHandler* candidate = AsHandler(dragCandidate_.get());
  // With a threshold of 20, a press at (100, 100) becomes a drag at (112, 116), exactly 20 away; a
  // threshold of 0 starts one on the first move.
  if (!dragging_ && candidate && Vector2::Distance(p, pressPos_) >= candidate->DragThreshold()) {
    dragging_ = true;
    drag_ = dragCandidate_;
    // A component that takes both press and drag keeps its press and still gets OnPointerUp; a
    // different one is cancelled and can no longer click.
    if (press_ && press_.get() != drag_.get()) {
      if (UiPointerHandler* h = AsHandler(press_.get())) h->OnPointerCancel();
      press_.reset();
    }
    if (UiPointerHandler* h = AsHandler(drag_.get())) h->OnBeginDrag(pressPos_);
  }
  if (dragging_) {
    if (UiPointerHandler* h = AsHandler(drag_.get())) h->OnDrag(p);
  }
}

void UiEventSystem::Release(Vector2 p) {
  if (!held_) return;
  held_ = false;
  // Needed when Update releases and presses in one frame, since that path skips Move.
  if (p.x != lastPos_.x || p.y != lastPos_.y) Move(p);
  // Copied and cleared first, so no press is pending while the handlers run.
  Ref<Component> pressed = press_;
  press_.reset();
  if (dragging_) {
    dragging_ = false;
    Ref<Component> d = drag_;
    drag_.reset();
    if (UiPointerHandler* h = AsHandler(d.get())) h->OnEndDrag(p);
  }
  if (UiPointerHandler* h = AsHandler(pressed.get())) {
    h->OnPointerUp(p);
    // A click only when released over the element that got the press.
    Component* again = FindUp(TopHit(p), [](UiPointerHandler& x) { return x.AcceptsPress(); });
    // OnPointerUp may have destroyed the target, so the reference is tested again before the
    // click.
    if (pressed && again == pressed.get()) h->OnPointerClick(p);
  }
}

void UiEventSystem::SetFocus(InputField* field) {
  InputField* old = focus_.get();
  if (old == field) return;
  // Switched before the callbacks, so focused() already gives the new field inside them.
  focus_ = field;
  if (old) old->OnFocusChanged(false);
  if (field) field->OnFocusChanged(true);
}

void UiEventSystem::TextInput(const std::string& utf8) {
  if (UiEventSystem* es = current(); es && es->focus_) es->focus_->InsertText(utf8);
}

void UiEventSystem::KeyInput(Key key) {
  if (UiEventSystem* es = current(); es && es->focus_) es->focus_->HandleKey(key);
}

bool UiEventSystem::WantsTextInput() {
  UiEventSystem* es = current();
  return es && es->focus_ && es->focus_->isActiveAndEnabled();
}

float UiPointerHandler::DragThreshold() const { return UiEventSystem::kDragThreshold; }

}  // namespace plat
