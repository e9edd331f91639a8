#pragma once
// Base of the 2D colliders. A collider takes part in contacts and pointer picking while it is
// enabled and its object is active. Disabling it (or deactivating/destroying its object) ends
// its contacts at once: the partners get their exit callbacks during that call.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/Bounds2D.h"

namespace plat {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  Vector2 offset;          // in the object's local units (scaled with it)
  bool isTrigger = false;

  // World-space box from the object's position and lossy scale (rotation is not applied).
  Bounds2D bounds() const;
  // The box for a given world position and lossy scale of the object.
  virtual Bounds2D BoxAt(Vector3 position, Vector3 lossyScale) const = 0;
  bool OverlapPoint(Vector2 world) const { return bounds().Contains(world); }
  // The nearest enabled Rigidbody2D on this object or above it, or nullptr.
  Rigidbody2D* attachedRigidbody() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }
  // Stable creation order; contact events are ordered by it.
  uint64_t id() const { return id_; }
  bool registered() const { return registered_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider2D();

 private:
  friend class Physics2D;
  uint64_t id_;
  bool registered_ = false;
  bool inSweep_ = false;  // in the physics world's sweep order of the last step
};

}  // namespace plat
