/*
 * Holds one drawable size for the whole program, at the reference size until SetResolution changes
 * it.
 */
#include "platform/input/Screen.h"

#include <algorithm>

namespace plat {
namespace {
struct Size {
  int w = Screen::kReferenceWidth;
  int h = Screen::kReferenceHeight;
};
Size& S() {
  static Size s;
  return s;
}
}  // namespace

int Screen::width() { return S().w; }
int Screen::height() { return S().h; }
void Screen::SetResolution(int width, int height) {
  // Camera divides by both sizes, so neither may be 0.
  S().w = std::max(width, 1);
  S().h = std::max(height, 1);
}

}  // namespace plat
