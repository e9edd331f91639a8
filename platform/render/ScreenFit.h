#pragma once
// How the logical screen (plat::Screen, the 1080x1920 reference by default) sits in an
// output of another size: scaled to fit with its aspect kept, centred, bars around it.
#include "platform/engine/Vector2.h"
#include "platform/input/Rect.h"
#include "platform/render/Matrix2D.h"

namespace plat {

class ScreenFit {
 public:
  static ScreenFit Compute(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);
  static ScreenFit ForOutput(int outputWidth, int outputHeight);  // logical size from plat::Screen

  float scale = 1;              // output pixels per logical pixel
  float offsetX = 0, offsetY = 0;  // top-left corner of the picture in the output
  int logicalWidth = 1080, logicalHeight = 1920;
  int outputWidth = 1080, outputHeight = 1920;

  // Output pixels have their origin top-left, y down; logical pixels bottom-left, y up.
  Vector2 ToOutput(Vector2 logical) const;
  Vector2 ToLogical(Vector2 output) const;
  Matrix2D LogicalToOutput() const;
  Rect PictureRect() const;  // in output pixels (origin top-left)
};

}  // namespace plat
