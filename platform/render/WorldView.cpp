/*
 * Scales world points about the camera's position and moves that position to the screen centre.
 */
#include "platform/render/WorldView.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Camera.h"
#include "platform/input/Screen.h"

namespace plat {

Matrix2D WorldView::WorldToScreen() { return WorldToScreen(Camera::main(), Screen::width(), Screen::height()); }

Matrix2D WorldView::WorldToScreen(const Camera* cam, int w, int h) {
  float half = cam ? cam->orthographicSize : 5.0f;
  if (half <= 0) half = 5.0f;
  Vector3 p = cam ? cam->transform()->position() : Vector3();
  float ppu = float(h) / (2.0f * half);
  // With h 1000, w 600, half 5 and p.x 2, ppu is 100 and the x offset is 300 - 200 = 100, so world
  // x 2 lands on 300.
  return {ppu, 0, 0, ppu, float(w) * 0.5f - p.x * ppu, float(h) * 0.5f - p.y * ppu};
}

}  // namespace plat
