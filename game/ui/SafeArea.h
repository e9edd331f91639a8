#pragma once
// Fits a full-screen interface rectangle into the device's safe area, and letterboxes screens
// taller than 9:16 that have no cut-out.
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/input/Rect.h"

namespace plat {
class RectTransform;
}  // namespace plat

namespace game {


class SafeArea : public plat::Component {
 public:
  static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

  bool shouldMoveBottom = false;
  plat::Rect safeArea;
  plat::Vector2 anchorMin, anchorMax;
  plat::RectTransform* rectTransform = nullptr;

  void ConvertToScreen();
  void OnEnable() override;

  // The device's safe area in pixels; the whole screen unless a front end or test says otherwise.
  static plat::Rect DeviceSafeArea();
  static void SetDeviceSafeArea(std::optional<plat::Rect> area);

 private:
  bool started_ = false;
};

}  // namespace game
