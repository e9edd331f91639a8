/*
 * Fits a RectTransform to the usable part of the screen through its anchors, once, when first
 * enabled. The area is the one given to SetDeviceSafeArea or else the full screen; if the anchors
 * then span a screen taller than 9:16 completely, margins are made up instead.
 */
#include "game/ui/SafeArea.h"

#include "platform/render/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Screen.h"

namespace game {

namespace {
std::optional<plat::Rect>& DeviceArea() {
  static std::optional<plat::Rect> area;
  return area;
}
}  // namespace

plat::Rect SafeArea::DeviceSafeArea() {
  if (DeviceArea()) return *DeviceArea();
  return {0, 0, float(plat::Screen::width()), float(plat::Screen::height())};
}

void SafeArea::SetDeviceSafeArea(std::optional<plat::Rect> area) { DeviceArea() = area; }

void SafeArea::OnEnable() {
  if (started_) return;
  started_ = true;
  rectTransform = GetComponent<plat::RectTransform>();
  safeArea = DeviceSafeArea();
  ConvertToScreen();
  const float w = float(plat::Screen::width());
  const float h = float(plat::Screen::height());
  if (anchorMin == plat::Vector2{0, 0} && anchorMax == plat::Vector2{1, 1} &&
      w / h < kReferenceWidth / kReferenceHeight) {
    // The screen height beyond a 9:16 screen, in pixels.
    const float e = (w / kReferenceWidth) * ((kReferenceWidth / w) * h - kReferenceHeight);
    // On 1080 by 2400, e is 2400 - 1920 = 480, so 120 comes off at the top and at the bottom: y =
    // 120, height = 2160 and anchorMax.y = 2280 / 2400 = 0.95.
    safeArea = {0, e * 0.25f, w, h - e * 0.5f};
    ConvertToScreen();
  }
}

void SafeArea::ConvertToScreen() {
  const float w = float(plat::Screen::width());
  const float h = float(plat::Screen::height());
  anchorMin = {safeArea.x, safeArea.y};
  anchorMax = {safeArea.x + safeArea.width, safeArea.y + safeArea.height};
  anchorMin.x /= w;
  // Without shouldMoveBottom the bottom inset is ignored and the rect reaches the screen's lower
  // edge.
  anchorMin.y = shouldMoveBottom ? anchorMin.y / h : 0;
  anchorMax.x /= w;
  anchorMax.y /= h;
  if (rectTransform != nullptr) {
    rectTransform->anchorMin = anchorMin;
    rectTransform->sizeDelta = {0, 0};
    rectTransform->anchorMax = anchorMax;
  }
}

}  // namespace game
