#pragma once
// The main camera's world -> reference screen map as a matrix (orthographic, no rotation).
#include "platform/render/Matrix2D.h"

namespace plat {

class Camera;

class WorldView {
 public:
  // With Camera::main(); without a camera, a view centred on the origin with half height 5.
  static Matrix2D WorldToScreen();
  static Matrix2D WorldToScreen(const Camera* camera, int screenWidth, int screenHeight);
};

}  // namespace plat
