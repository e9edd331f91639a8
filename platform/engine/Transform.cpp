/*
 * Stores local position, scale and rotation, and works out world values on demand by walking the
 * parent links, so nothing is cached that could go stale. The world setters go the other way and
 * turn a world value into a local one through the parent. The tree is linked both ways, by parent_
 * and children_, and SetParent changes both sides before it has the ObjectRegistry update scene
 * and activation.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace plat {
namespace {

Vector3 Rotate(Vector3 v, float degrees) {
  // Skips the trigonometry so that unrotated coordinates come back bit for bit.
  if (degrees == 0) return v;
  double r = double(degrees) * std::numbers::pi / 180.0;
  double c = std::cos(r), s = std::sin(r);
  return {float(v.x * c - v.y * s), float(v.x * s + v.y * c), v.z};
}

// A zero scale cannot be undone, so that axis collapses to 0 instead of becoming infinite or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

std::weak_ptr<const bool> Transform::lifeToken() const { return gameObject_->lifeToken(); }

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Each level scales, then rotates, then moves. With scale 2, rotation 90 and position (5,0), the
  // point (1,0) becomes (2,0), (0,2) and at last (5,2).
  for (const Transform* t = this; t; t = t->parent_)
    p = t->localPosition + Rotate(Vector3::Scale(t->localScale, p), t->localRotationZ);
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  std::vector<const Transform*> chain;
  // Collected from this node up and replayed from the root down, because the outermost transform
  // was applied last and must be undone first.
  for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* t = *it;
    Vector3 v = Rotate(world - t->localPosition, -t->localRotationZ);
    world = {SafeDiv(v.x, t->localScale.x), SafeDiv(v.y, t->localScale.y), SafeDiv(v.z, t->localScale.z)};
  }
  return world;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
  float r = 0;
  // Angles add up without wrapping: 300 under a parent at 90 reads as 390.
  for (const Transform* t = this; t; t = t->parent_) r += t->localRotationZ;
  return r;
}

void Transform::SetRotationZ(float worldDegrees) {
  localRotationZ = worldDegrees - (parent_ ? parent_->rotationZ() : 0.0f);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = Vector3::one();
  for (const Transform* t = this; t; t = t->parent_) s = Vector3::Scale(s, t->localScale);
  return s;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  // Checked before anything changes, so the throw leaves the tree as it was. IsChildOf accepts the
  // node itself, which rules out p == this too.
  if (p && p->IsChildOf(this)) throw std::invalid_argument("SetParent would make '" + gameObject_->name + "' its own ancestor");
  // World values have to be read while the old parent is still linked; after the switch the same
  // local fields would describe another place.
  Vector3 worldPos = position();
  Vector3 worldScale = lossyScale();
  float worldRot = rotationZ();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  ObjectRegistry& e = Engine::Get().registry();
  if (p) {
    p->children_.push_back(this);
    e.SetSceneRecursive(gameObject_, p->gameObject_->scene());
  }
  if (worldPositionStays) {
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    // A world scale of 2 under a parent of scale 4 needs a local scale of 0.5.
    localScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    SetRotationZ(worldRot);
    SetPosition(worldPos);
  }
  // Runs last, once links, scene and placement are settled, and also for a move to the top.
  e.RefreshActivation(gameObject_);
}

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < int(children_.size()) ? children_[size_t(i)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Taken out first, so the index counts the other siblings: moving A to 1 in A, B, C gives B, A,
  // C.
  std::erase(s, this);
  i = std::clamp(i, 0, int(s.size()));
  s.insert(s.begin() + i, this);
}

// Relies on the clamp in SetSiblingIndex to bring the huge index down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// SetParent erases the child from children_, so the loop takes the last one afresh each round
// instead of iterating over a changing vector.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    // Without a slash substr takes the whole rest. Empty parts are skipped, so "a//b" finds the
    // same node as "a/b".
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    // The first match in sibling order wins; a later sibling of the same name is not tried if the
    // rest of the path fails.
    for (Transform* c : cur->children_)
      if (c->gameObject_->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  // A path with no names in it, such as "/", never leaves this node and gives nullptr.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

}  // namespace plat
