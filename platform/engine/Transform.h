#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Vector3.h"

namespace plat {

class GameObject;

// Position, scale and z-rotation (degrees) relative to the parent; children in sibling order.
// World values compose: world = parentPos + R(parentRotZ) * (parentScale * local).
class Transform {
 public:
  Vector3 localPosition;
  Vector3 localScale{1, 1, 1};
  float localRotationZ = 0;

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotationZ() const;  // world
  void SetRotationZ(float worldDegrees);
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  void Translate(Vector3 delta) { localPosition += delta; }

  Transform* parent() const { return parent_; }
  Transform* root();
  // Moves the subtree under p (nullptr: to the top of its scene). A child takes its new
  // parent's scene and active state; worldPositionStays keeps the world position/scale.
  void SetParent(Transform* p, bool worldPositionStays = true);
  bool IsChildOf(const Transform* t) const;  // true for itself too
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const;  // nullptr when out of range
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);  // clamped
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void DetachChildren();
  // Direct child by name, or a path "a/b/c" from here; inactive children are found too.
  Transform* Find(std::string_view path) const;

  GameObject* gameObject() const { return gameObject_; }
  std::weak_ptr<const bool> lifeToken() const;

 private:
  friend class GameObject;
  friend class ObjectRegistry;
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  std::vector<Transform*>& SiblingList();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace plat
