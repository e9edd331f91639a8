/*
 * Converts between screen pixels and world units for an orthographic view and keeps the enabled
 * cameras in the order they were enabled. OnEnable and OnDisable maintain that list, and main()
 * picks from it. Both conversions pass through coordinates from -1 to 1 across the view, centred
 * on the camera's position; the overloads without a size use the current Screen size.
 */
#include "platform/input/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/input/Screen.h"

namespace plat {
namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cams;
  return cams;
}
Vector2 CurrentScreen() { return {float(Screen::width()), float(Screen::height())}; }
}  // namespace

Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return Enabled().empty() ? nullptr : Enabled().front();
}

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ScreenToWorldPoint(screen, CurrentScreen()); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen, Vector2 size) const {
  Vector3 cam = transform()->position();
  double halfH = orthographicSize;
  // The width follows the aspect of the given size: orthographicSize 5 at 1080x1920 gives 5 * 1080
  // / 1920 = 2.8125.
  double halfW = halfH * double(size.x) / double(size.y);
  // Pixel 0 maps to -1 and the full width to 1: x = 810 of 1080 gives 0.5, half of halfW right of
  // the camera.
  double nx = double(screen.x) / double(size.x) * 2.0 - 1.0;
  double ny = double(screen.y) / double(size.y) * 2.0 - 1.0;
  return {float(cam.x + nx * halfW), float(cam.y + ny * halfH), cam.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return WorldToScreenPoint(world, CurrentScreen()); }

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 size) const {
  Vector3 cam = transform()->position();
  double halfH = orthographicSize;
  double halfW = halfH * double(size.x) / double(size.y);
  double nx = (double(world.x) - cam.x) / halfW;
  double ny = (double(world.y) - cam.y) / halfH;
  return {float((nx + 1.0) * 0.5 * size.x), float((ny + 1.0) * 0.5 * size.y), world.z - cam.z};
}

}  // namespace plat
