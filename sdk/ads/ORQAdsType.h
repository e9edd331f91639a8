#pragma once
#include <cstdint>
#include <string>

namespace orq {

// The kind of an in-house ad; landscape kinds are the portrait value plus 1.
enum class ORQAdsType : int32_t {
  Icon = 1,
  Banner = 2,
  Square = 3,
  AdFullPortrait = 4,
  AdFullLandscape = 5,
  VideoAdPortrait = 6,
  VideoAdLandscape = 7,
};

enum class AdSourceType : int32_t { InHouse = 0, OutHouse = 1 };

std::string ToString(ORQAdsType type);  // "AdFullPortrait"; the number outside the table
bool IsKnownAdsType(int32_t type);       // 1..7
// Landscape when the screen is at least as wide as high.
bool IsLandscapeScreen();
ORQAdsType FullScreenPictureKind();  // 4 or 5 for the current screen
ORQAdsType VideoKind();              // 6 or 7 for the current screen

}  // namespace orq
