#pragma once
// The 2D contact world: every enabled collider of an active object, checked against the
// others once per fixed step with a sort-and-sweep on x. Contacts begin and end between
// fixed steps; within one step all exits are delivered before all enters, each group in
// (lower collider id, higher collider id) order. A pair is in contact while its world boxes
// overlap, their layers collide, at least one side belongs to an enabled non-static
// Rigidbody2D and the two do not belong to the same body. A trigger on either side makes
// it a trigger contact, otherwise a collision.
#include <cstdint>
#include <vector>

#include "platform/engine/Vector2.h"

namespace plat {

struct Bounds2D;
class Collider2D;
class Rigidbody2D;

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycastLayer = 2;

  // One contact pass. The engine runs it on every fixed step through a hidden persistent
  // driver object made with the first collider; tests may also call it directly.
  static void Simulate();

  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);

  // Colliders whose box contains p and whose object layer is in layerMask, in id order.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 p, int layerMask = kAllLayers);
  static Collider2D* OverlapPoint(Vector2 p, int layerMask = kAllLayers);  // lowest id
  static bool IsTouching(const Collider2D* a, const Collider2D* b);
  static int contactCount();
  static int colliderCount();

  // Tests: forget contacts and layer settings (colliders stay registered).
  static void ResetSettings();

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  static uint64_t NextColliderId();
  static void Register(Collider2D* c);
  static void Unregister(Collider2D* c);
  static void RegisterBody(Rigidbody2D* b);
  static void UnregisterBody(Rigidbody2D* b);
  static Rigidbody2D* BodyOf(const Collider2D* c);
  static Bounds2D BoundsOf(const Collider2D* c);
  static void EnsureDriver();
};

}  // namespace plat
