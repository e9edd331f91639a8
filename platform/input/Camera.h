#pragma once
// Orthographic camera looking down +z from its object's position. Screen points are pixels
// with the origin at the bottom-left corner and y up; the window front end flips its
// top-left mouse coordinates before injecting them.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace plat {

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view height in world units

  // The enabled camera tagged "MainCamera" that was enabled first, else the first enabled one.
  static Camera* main();

  // With the current Screen size, or with an explicit one.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
  float aspect() const;  // width / height of the current Screen

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace plat
