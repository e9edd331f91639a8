/*
 * Turns queued pointer events into button state and listener calls. The Inject functions queue an
 * event and make sure a driver object exists, whose frame hook calls ProcessEvents. That takes the
 * queue in order, updates the shared state in S(), finds the pressed object with PickObject and
 * passes each reaction to Send. The pressed object is remembered from press to release, so drags
 * and the release go to it wherever the pointer has moved.
 */
#include "platform/input/Input.h"

#include <exception>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Camera.h"
#include "platform/input/HierarchyOrder.h"
#include "platform/input/PointerListener.h"
#include "platform/input/UiRaycast.h"
#include "platform/input/UiRaycastTarget.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace plat {
namespace {

struct Event {
  enum class Kind { Down, Move, Up } kind;
  Vector2 pos;
};

struct State {
  std::vector<Event> queue;
  Vector2 pos;
  bool held = false;
  bool down = false;      // this frame
  bool up = false;        // this frame
  // Frame of the last press; keeps the drag for a resting pointer out of that frame.
  int downFrame = -1;
  Ref<GameObject> pressed;
  int layerMask = ~(1 << Physics2D::kIgnoreRaycastLayer);
  Input::DrawOrder order;
  Ref<GameObject> driver;
};

State& S() {
  static State s;
  return s;
}

// Press and release both resolve through this, so two colliders of one body count as the same
// object for OnMouseUpAsButton.
GameObject* Receiver(const Collider2D* c) {
  Rigidbody2D* body = c->attachedRigidbody();
  return body ? body->gameObject() : c->gameObject();
}

bool Above(const Collider2D* a, const Collider2D* b) {
  float za = a->transform()->position().z, zb = b->transform()->position().z;
  if (za != zb) return za < zb;  // nearer to a camera looking down +z
  // An installed comparator decides alone: hierarchy and id are not consulted after it.
  if (S().order) return S().order(a, b);
  if (a->gameObject() != b->gameObject()) return HierarchyOrder::Above(a->gameObject(), b->gameObject());
  // Two colliders of one object at equal z: the higher id wins, so the pick does not depend on the
  // order in which physics lists them.
  return a->id() > b->id();
}

using Call = void (PointerListener::*)();

void Send(GameObject* g, Call call, const char* where) {
  // A press on empty space arrives here as null and is dropped, as is one whose object was
  // deactivated while held.
  if (!g || !g->activeInHierarchy() || g->isDestroying()) return;
  // Collected before the first call: a component that a handler adds does not receive the event
  // being sent.
  std::vector<PointerListener*> listeners;
  for (int i = 0; i < g->componentCount(); ++i) {
    Component* c = g->GetComponentAt(i);
    if (!c || !c->isActiveAndEnabled() || c->isDestroying()) continue;
    if (auto* l = dynamic_cast<PointerListener*>(c)) listeners.push_back(l);
  }
  for (PointerListener* l : listeners) {
    // Caught per listener, so one that throws does not keep the others from the event or stop the
    // queue.
    try {
      (l->*call)();
    } catch (...) {
      Engine::Get().ReportException(std::current_exception(), where);
    }
  }
}

void Push(Event::Kind kind, float x, float y) { S().queue.push_back({kind, {x, y}}); }

}  // namespace

// Hidden persistent object that hooks ProcessEvents into the start of every frame.
class InputDriver : public Component {
 public:
  void Awake() override {
    hook_ = Engine::Get().AddHook(FramePhase::BeginFrame, [] { Input::ProcessEvents(); }, FramePriority::kPointer);
  }
  void OnDestroy() override {
    hook_.Reset();
    Input::Reset();
  }

 private:
  FrameHook hook_;
};

// Creates the driver at the first injected event and does nothing while one exists; a second
// driver would hook ProcessEvents into the frame twice.
void Input::EnsureDriver() {
  State& s = S();
  if (s.driver) return;
  GameObject* g = GameObject::Create("[Input]");
  g->AddComponent<InputDriver>();
  DontDestroyOnLoad(g);
  s.driver = g;
}

void Input::InjectPointerDown(float x, float y) {
  EnsureDriver();
  Push(Event::Kind::Down, x, y);
}
void Input::InjectPointerMove(float x, float y) {
  EnsureDriver();
  Push(Event::Kind::Move, x, y);
}
void Input::InjectPointerUp(float x, float y) {
  EnsureDriver();
  Push(Event::Kind::Up, x, y);
}

Vector3 Input::mousePosition() { return {S().pos.x, S().pos.y, 0}; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
int Input::raycastLayerMask() { return S().layerMask; }
void Input::SetRaycastLayerMask(int mask) { S().layerMask = mask; }
void Input::SetDrawOrder(DrawOrder aAbove) { S().order = std::move(aAbove); }

GameObject* Input::PickObject(Vector2 screen) {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  // One blocking element anywhere under the point hides the world, even with a non-blocking
  // element above it.
  for (UiRaycastTarget* t : UiRaycast::RaycastAll(screen))
    if (t->blocksWorld) return nullptr;
  Vector3 world = cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
  Collider2D* top = nullptr;
  for (Collider2D* c : Physics2D::OverlapPointAll(world.xy(), S().layerMask))
    if (!top || Above(c, top)) top = c;
  return top ? Receiver(top) : nullptr;
}

void Input::ProcessEvents() {
  State& s = S();
  // Cleared on every call, also with an empty queue, so both flags last one frame. A press and
  // release in the same batch leave both set and held false.
  s.down = s.up = false;
  bool moved = false;
  // Handlers may inject more events; those wait for the next frame.
  std::vector<Event> events;
  events.swap(s.queue);
  for (const Event& e : events) {
    // Set per event, so a handler that reads mousePosition() gets the point of its own event, not
    // the last one in the queue.
    s.pos = e.pos;
    switch (e.kind) {
      case Event::Kind::Down:
        if (s.held) {  // a lost release: treat the second press as a move
          moved = true;
          Send(s.pressed.get(), &PointerListener::OnMouseDrag, "OnMouseDrag");
          break;
        }
        s.held = true;
        s.down = true;
        s.downFrame = Time::frameCount();
        // May be null; held stays true all the same, so dragging onto an object later does not
        // press it.
        s.pressed = PickObject(e.pos);
        Send(s.pressed.get(), &PointerListener::OnMouseDown, "OnMouseDown");
        break;
      case Event::Kind::Move:
        moved = true;
        if (s.held) Send(s.pressed.get(), &PointerListener::OnMouseDrag, "OnMouseDrag");
        break;
      case Event::Kind::Up: {
        // A release without a press moves the position but sets no flag and sends nothing.
        if (!s.held) break;
        s.held = false;
        s.up = true;
        GameObject* g = s.pressed.get();
        // Cleared before the handlers run, so OnMouseUp already sees the button as released.
        s.pressed.reset();
        Send(g, &PointerListener::OnMouseUp, "OnMouseUp");
        // Picked again after OnMouseUp has run: if that handler puts a blocking element under the
        // pointer, OnMouseUpAsButton is not sent.
        if (g && PickObject(e.pos) == g) Send(g, &PointerListener::OnMouseUpAsButton, "OnMouseUpAsButton");
        break;
      }
    }
  }
  // A pointer held still sends one drag per frame: pressed in frame 10 without a move, the first
  // comes in frame 11.
  if (s.held && !moved && s.downFrame != Time::frameCount())
    Send(s.pressed.get(), &PointerListener::OnMouseDrag, "OnMouseDrag");
}

// Restores the default layer mask along with the pointer state, but keeps the driver, so that the
// next injection does not create another, and the installed draw order.
void Input::Reset() {
  State& s = S();
  Ref<GameObject> driver = s.driver;
  DrawOrder order = std::move(s.order);
  s = State{};
  s.driver = driver;
  s.order = std::move(order);
}

}  // namespace plat
