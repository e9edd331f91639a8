#pragma once
#include <ostream>
#include <string>

// Draws what is on screen now (the in-house ad views included) with the software
// renderer and saves it as a PNG: the sample's way to show the ads without a window.
class AdScreenshot {
 public:
  // "shot.png" + "-video" -> "shot-video.png".
  static std::string WithSuffix(const std::string& path, const std::string& suffix);
  static bool Save(const std::string& path, std::ostream& out);
};
