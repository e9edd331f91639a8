/*
 * Finds colliders whose boxes overlap at each fixed step and tells listeners when a contact begins
 * or ends; it does not move or separate anything. Colliders and bodies register in one static
 * World. Simulate rebuilds the boxes, sweeps them along x and compares the sorted pairs with the
 * previous step's to get exits and enters, which Deliver hands to both sides. Unregister ends
 * contacts between steps too. Point queries scan the registered colliders directly, without
 * waiting for a step. World has no lock, so calls must not overlap across threads.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactListener2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace plat {
namespace {

// Hidden persistent object whose FixedStep hook runs Physics2D::Simulate after every
// component's FixedUpdate of that step.
class Physics2DDriver : public Component {
 public:
  void Awake() override { hook_ = Engine::Get().AddHook(FramePhase::FixedStep, [] { Physics2D::Simulate(); }); }
  void OnDestroy() override { hook_.Reset(); }

 private:
  FrameHook hook_;
};

struct Contact {
  Collider2D* a;  // lower id
  Collider2D* b;
  bool trigger;
  Vector2 point;
  bool announced = false;  // its enter went out; only then does it get an exit
};

bool KeyLess(const Contact& x, const Contact& y) {
  if (x.a->id() != y.a->id()) return x.a->id() < y.a->id();
  if (x.b->id() != y.b->id()) return x.b->id() < y.b->id();
  // The flag is part of the key, so switching isTrigger during a contact ends the old kind and
  // begins the new one.
  return x.trigger < y.trigger;
}
bool SameKey(const Contact& x, const Contact& y) { return x.a == y.a && x.b == y.b && x.trigger == y.trigger; }

// A snapshot for one step, so sorting and pair tests need not walk the transforms again. The body
// may be null.
struct Entry {
  Bounds2D box;
  Collider2D* collider;
  Rigidbody2D* body;
  bool movable;  // the body is non-static
  int layer;
};

struct World {
  std::vector<Collider2D*> colliders;  // registration order
  std::vector<Collider2D*> sweep;      // the last step's order on x: the next one starts from it
  std::vector<Rigidbody2D*> bodies;
  std::vector<Contact> contacts;       // sorted by key
  std::vector<Entry> entries;          // scratch of Simulate
  std::vector<Contact> next;           // scratch of Simulate
  std::vector<std::pair<GameObject*, Rigidbody2D*>> bodyOf;  // scratch of Simulate: by object
  // Bit b of row a says whether layers a and b collide. The matrix is kept symmetric, so
  // LayersCollide may read either row.
  std::array<uint32_t, 32> layerMatrix;
  bool hitTriggers = true;
  bool simulating = false;
  Ref<GameObject> driver;
  uint64_t nextId = 1;

  World() { layerMatrix.fill(0xFFFFFFFFu); }
};

World& W() {
  static World w;
  return w;
}

// Wraps into 0 to 31 so that the shifts stay defined: layer 33 acts as layer 1.
int LayerIndex(int layer) { return layer & 31; }

bool LayersCollide(int a, int b) { return (W().layerMatrix[LayerIndex(a)] >> LayerIndex(b)) & 1u; }

bool Reachable(GameObject* g) { return g && g->activeInHierarchy() && !g->isDestroying(); }

// The nearest object going up wins, and on one object the body registered first. IndexBodies must
// keep to the same rule.
Rigidbody2D* FindBody(const Collider2D* c) {
  const World& w = W();
  if (w.bodies.empty()) return nullptr;
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    GameObject* g = t->gameObject();
    for (Rigidbody2D* b : w.bodies)
      if (b->gameObject() == g) return b;
  }
  return nullptr;
}

// FindBody for every collider of a step at once: each object's first registered body, sorted by
// object, so an ancestor costs a binary search instead of a scan of every body.
void IndexBodies(World& w) {
  w.bodyOf.clear();
  for (Rigidbody2D* b : w.bodies) w.bodyOf.emplace_back(b->gameObject(), b);
  // Stable, so bodies of one object stay in registration order and unique keeps the first, as
  // FindBody would.
  std::stable_sort(w.bodyOf.begin(), w.bodyOf.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  w.bodyOf.erase(std::unique(w.bodyOf.begin(), w.bodyOf.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
                 w.bodyOf.end());
}

Rigidbody2D* IndexedBody(const World& w, const GameObject* g) {
  auto it = std::lower_bound(w.bodyOf.begin(), w.bodyOf.end(), g, [](const auto& e, const GameObject* o) { return e.first < o; });
  return it != w.bodyOf.end() && it->first == g ? it->second : nullptr;
}

// The same arithmetic as Transform's (bit for bit: boxes must not move by a rounding).
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  double r = double(degrees) * std::numbers::pi / 180.0;
  double c = std::cos(r), s = std::sin(r);
  return {float(v.x * c - v.y * s), float(v.x * s + v.y * c), v.z};
}

// The collider's world box and (with an index) its nearest body, in one walk up its parents:
// position() and lossyScale() would walk the chain twice and the body search a third time.
Bounds2D WorldBox(const Collider2D* c, const World* index, Rigidbody2D** body) {
  const Transform* t = c->transform();
  Vector3 p = t->localPosition;
  Vector3 s = t->localScale;
  Rigidbody2D* found = index ? IndexedBody(*index, t->gameObject()) : nullptr;
  for (const Transform* u = t->parent(); u; u = u->parent()) {
    // Scale, then rotate, then translate. A local (1, 0) under a parent at (10, 0) with scale 2
    // and a 90 degree turn becomes (2, 0), then (0, 2), then about (10, 2).
    p = u->localPosition + Rotate(Vector3::Scale(u->localScale, p), u->localRotationZ);
    s = Vector3::Scale(s, u->localScale);
    if (!found && index) found = IndexedBody(*index, u->gameObject());
  }
  if (body) *body = found;
  return c->BoxAt(p, s);
}

// Every component of the collider's object, then of its body's object when that differs.
void Deliver(Collider2D* self, Collider2D* other, bool trigger, bool enter, Vector2 point) {
  GameObject* targets[2] = {self->gameObject(), nullptr};
  Rigidbody2D* ownBody = FindBody(self);
  if (ownBody && ownBody->gameObject() != targets[0]) targets[1] = ownBody->gameObject();
  Collision2D col;
  if (!trigger) {
    col.collider = other;
    col.otherCollider = self;
    col.gameObject = other->gameObject();
    col.rigidbody = other->attachedRigidbody();
    col.point = point;
  }
  for (GameObject* g : targets) {
    if (!Reachable(g)) continue;
    // Gathered before any call, so components added by a callback do not join this round.
    std::vector<ContactListener2D*> listeners;
    for (int i = 0; i < g->componentCount(); ++i) {
      Component* c = g->GetComponentAt(i);
      if (!c || c->isDestroying()) continue;
      if (auto* l = dynamic_cast<ContactListener2D*>(c)) listeners.push_back(l);
    }
    for (ContactListener2D* l : listeners) {
      if (!Reachable(g)) break;  // a callback turned the object off
      // An exception must not escape: it would skip the remaining listeners and, during a step,
      // leave simulating set, so that later steps would return at once.
      try {
        if (trigger) {
          enter ? l->OnTriggerEnter2D(other) : l->OnTriggerExit2D(other);
        } else {
          enter ? l->OnCollisionEnter2D(col) : l->OnCollisionExit2D(col);
        }
      } catch (...) {
        Engine::Get().ReportException(std::current_exception(),
                                      trigger ? (enter ? "OnTriggerEnter2D" : "OnTriggerExit2D")
                                              : (enter ? "OnCollisionEnter2D" : "OnCollisionExit2D"));
      }
    }
  }
}

void DeliverPair(const Contact& c, bool enter) {
  Deliver(c.a, c.b, c.trigger, enter, c.point);
  Deliver(c.b, c.a, c.trigger, enter, c.point);
}

}  // namespace

uint64_t Physics2D::NextColliderId() { return W().nextId++; }

void Physics2D::EnsureDriver() {
  World& w = W();
  // The driver's hook is what runs the fixed steps, so the first registration creates it and later
  // ones find it.
  if (w.driver) return;
  GameObject* g = GameObject::Create("[Physics2D]");
  g->AddComponent<Physics2DDriver>();
  DontDestroyOnLoad(g);
  w.driver = g;
}

void Physics2D::Register(Collider2D* c) {
  World& w = W();
  if (c->registered_) return;
  c->registered_ = true;
  w.colliders.push_back(c);
  EnsureDriver();
}

void Physics2D::Unregister(Collider2D* c) {
  World& w = W();
  if (!c->registered_) return;
  c->registered_ = false;
  w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), c), w.colliders.end());
  // The next step starts by reading sweep, so a collider that leaves must not remain in it.
  if (c->inSweep_) w.sweep.erase(std::remove(w.sweep.begin(), w.sweep.end(), c), w.sweep.end());
  c->inSweep_ = false;
  std::vector<Contact> ended;
  // Stable, because Simulate relies on contacts staying sorted by key. The ended ones are copied
  // out and erased before any callback runs, since a callback may unregister another collider and
  // change the list again.
  auto keep = std::stable_partition(w.contacts.begin(), w.contacts.end(),
                                    [c](const Contact& k) { return k.a != c && k.b != c; });
  ended.assign(keep, w.contacts.end());
  w.contacts.erase(keep, w.contacts.end());
  for (const Contact& k : ended)
    if (k.announced) DeliverPair(k, false);
}

void Physics2D::RegisterBody(Rigidbody2D* b) {
  World& w = W();
  if (std::find(w.bodies.begin(), w.bodies.end(), b) == w.bodies.end()) w.bodies.push_back(b);
}

void Physics2D::UnregisterBody(Rigidbody2D* b) {
  World& w = W();
  // Contacts are left alone here; the next step computes them without this body and sends any
  // exits.
  w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), b), w.bodies.end());
}

Rigidbody2D* Physics2D::BodyOf(const Collider2D* c) { return FindBody(c); }

Bounds2D Physics2D::BoundsOf(const Collider2D* c) { return WorldBox(c, nullptr, nullptr); }

void Physics2D::Simulate() {
  World& w = W();
  // A callback that calls Simulate would otherwise overwrite the scratch lists in use.
  if (w.simulating) return;
  w.simulating = true;

  w.entries.clear();
  IndexBodies(w);
  const World* index = w.bodyOf.empty() ? nullptr : &w;
  auto add = [&](Collider2D* c) {
    Rigidbody2D* body = nullptr;
    const Bounds2D box = WorldBox(c, index, &body);
    w.entries.push_back({box, c, body, body && !body->isStatic(), c->gameObject()->layer});
  };
  // Last step's order first: bodies move little between steps, so it is nearly sorted.
  for (Collider2D* c : w.sweep) add(c);
  // Colliders registered since the last step go at the end, possibly far from their sorted place.
  size_t fresh = 0;
  for (Collider2D* c : w.colliders)
    if (!c->inSweep_) add(c), ++fresh;
  // A total order (x, then the unique id), so any sort gives the same sequence.
  auto before = [](const Entry& x, const Entry& y) {
    if (x.box.min.x != y.box.min.x) return x.box.min.x < y.box.min.x;
    return x.collider->id() < y.collider->id();
  };
  // Insertion sort is close to linear on nearly sorted input, but each misplaced newcomer may
  // travel the whole list, so with more than 8 a full sort is used.
  if (fresh > 8) {
    std::sort(w.entries.begin(), w.entries.end(), before);
  } else {
    for (size_t i = 1; i < w.entries.size(); ++i) {
      Entry e = w.entries[i];
      size_t j = i;
      for (; j > 0 && before(e, w.entries[j - 1]); --j) w.entries[j] = w.entries[j - 1];
      w.entries[j] = e;
    }
  }
  w.sweep.clear();
  for (const Entry& e : w.entries) {
    w.sweep.push_back(e.collider);
    e.collider->inSweep_ = true;
  }

  w.next.clear();
  const size_t n = w.entries.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = w.entries[i];
    // Entries are sorted by left edge, so the first one starting at or beyond e's right edge ends
    // the search. If e spans 0 to 2 and the next ones start at 1, 2 and 5, only the first is
    // tested further.
    for (size_t j = i + 1; j < n && w.entries[j].box.min.x < e.box.max.x; ++j) {
      const Entry& f = w.entries[j];
      if (!(e.box.min.y < f.box.max.y && f.box.min.y < e.box.max.y)) continue;
      if (!e.movable && !f.movable) continue;
      // Colliders under the same body act as one compound shape and do not touch each other.
      if (e.body && e.body == f.body) continue;
      if (!LayersCollide(e.layer, f.layer)) continue;
      // Ordering by id gives a pair the same key in each step, whichever side is further left.
      bool lowFirst = e.collider->id() < f.collider->id();
      Collider2D* a = lowFirst ? e.collider : f.collider;
      Collider2D* b = lowFirst ? f.collider : e.collider;
      // Spans 0 to 2 and 1 to 3 overlap from 1 to 2, so the contact point lies at 1.5 on that
      // axis.
      Bounds2D overlap{{std::max(e.box.min.x, f.box.min.x), std::max(e.box.min.y, f.box.min.y)},
                       {std::min(e.box.max.x, f.box.max.x), std::min(e.box.max.y, f.box.max.y)}};
      w.next.push_back({a, b, a->isTrigger || b->isTrigger, overlap.center(), false});
    }
  }
  std::sort(w.next.begin(), w.next.end(), KeyLess);

  std::vector<Contact> exits, enters;
  {
    // Merges two lists sorted by the same key. With old pairs 1-2 and 1-4 and new pairs 1-4 and
    // 2-3, 1-2 exits, 1-4 carries on and 2-3 enters.
    size_t i = 0, j = 0;
    while (i < w.contacts.size() || j < w.next.size()) {
      if (j == w.next.size() || (i < w.contacts.size() && KeyLess(w.contacts[i], w.next[j]))) {
        exits.push_back(w.contacts[i++]);
      } else if (i == w.contacts.size() || KeyLess(w.next[j], w.contacts[i])) {
        enters.push_back(w.next[j++]);
      } else {
        w.next[j].point = w.contacts[i].point;  // an ongoing contact keeps its first point
        // Without this copy, the exit of a continuing contact would be withheld later.
        w.next[j].announced = w.contacts[i].announced;
        ++i;
        ++j;
      }
    }
  }
  // Done before any callback, so that IsTouching and Unregister work on this step's contacts.
  w.contacts.swap(w.next);

  for (const Contact& k : exits)
    if (k.announced) DeliverPair(k, false);
  for (const Contact& k : enters) {
    // A callback may have switched one side off meanwhile; its exits have gone out already.
    if (!k.a->registered() || !k.b->registered()) continue;
    // Searched afresh because callbacks may have erased contacts. A collider switched off and on
    // again is registered but its contact is gone; the next step finds it as new.
    auto it = std::lower_bound(w.contacts.begin(), w.contacts.end(), k, KeyLess);
    if (it == w.contacts.end() || !SameKey(*it, k)) continue;
    // Set before delivery, so if a callback disables one side, Unregister sends the matching exit.
    it->announced = true;
    DeliverPair(k, true);
  }
  w.simulating = false;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  World& w = W();
  int a = LayerIndex(layerA), b = LayerIndex(layerB);
  if (ignore) {
    // Both rows change together: ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    // Existing contacts end at the next step.
    w.layerMatrix[a] &= ~(1u << b);
    w.layerMatrix[b] &= ~(1u << a);
  } else {
    w.layerMatrix[a] |= 1u << b;
    w.layerMatrix[b] |= 1u << a;
  }
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) { return !LayersCollide(layerA, layerB); }
bool Physics2D::queriesHitTriggers() { return W().hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { W().hitTriggers = on; }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p, int layerMask) {
  const World& w = W();
  std::vector<Collider2D*> out;
  for (Collider2D* c : w.colliders) {
    // Bit n of the mask selects layer n, so -1 selects all of them.
    if (!((uint32_t(layerMask) >> LayerIndex(c->gameObject()->layer)) & 1u)) continue;
    if (c->isTrigger && !w.hitTriggers) continue;
    if (c->OverlapPoint(p)) out.push_back(c);
  }
  // A collider that was disabled and enabled again moves to the back of the list; sorting by id
  // restores creation order.
  std::sort(out.begin(), out.end(), [](Collider2D* x, Collider2D* y) { return x->id() < y->id(); });
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 p, int layerMask) {
  auto all = OverlapPointAll(p, layerMask);
  // Where several overlap, the one created first is returned.
  return all.empty() ? nullptr : all.front();
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) {
  if (a == b) return false;
  // Reflects the last step, not movement since, and counts trigger contacts as well as solid ones.
  for (const Contact& k : W().contacts)
    if ((k.a == a && k.b == b) || (k.a == b && k.b == a)) return true;
  return false;
}

int Physics2D::contactCount() { return int(W().contacts.size()); }
int Physics2D::colliderCount() { return int(W().colliders.size()); }

void Physics2D::ResetSettings() {
  World& w = W();
  // Only the settings return to their defaults; registered colliders, bodies and current contacts
  // remain.
  w.layerMatrix.fill(0xFFFFFFFFu);
  w.hitTriggers = true;
}

}  // namespace plat
