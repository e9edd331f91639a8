/*
 * Turns ad kinds into text, checks raw kind numbers and picks the portrait or landscape kind. The
 * choice reads the screen size on each call, so two calls may differ if the screen turns in
 * between.
 */
#include "sdk/ads/ORQAdsType.h"

#include "platform/input/Screen.h"

namespace orq {

std::string ToString(ORQAdsType type) {
  switch (type) {
    case ORQAdsType::Icon: return "Icon";
    case ORQAdsType::Banner: return "Banner";
    case ORQAdsType::Square: return "Square";
    case ORQAdsType::AdFullPortrait: return "AdFullPortrait";
    case ORQAdsType::AdFullLandscape: return "AdFullLandscape";
    case ORQAdsType::VideoAdPortrait: return "VideoAdPortrait";
    case ORQAdsType::VideoAdLandscape: return "VideoAdLandscape";
  }
  return std::to_string(static_cast<int32_t>(type));
}

bool IsKnownAdsType(int32_t type) { return type >= 1 && type <= 7; }

// A square screen, say 1000 by 1000, counts as landscape.
bool IsLandscapeScreen() { return plat::Screen::width() >= plat::Screen::height(); }

ORQAdsType FullScreenPictureKind() {
  return IsLandscapeScreen() ? ORQAdsType::AdFullLandscape : ORQAdsType::AdFullPortrait;
}

ORQAdsType VideoKind() { return IsLandscapeScreen() ? ORQAdsType::VideoAdLandscape : ORQAdsType::VideoAdPortrait; }

}  // namespace orq
