/*
 * Works out one scale and two offsets that centre the logical screen in an output, then uses them
 * to convert points both ways.
 */
#include "platform/render/ScreenFit.h"

#include <algorithm>

#include "platform/input/Screen.h"

namespace plat {

ScreenFit ScreenFit::Compute(int outW, int outH, int logW, int logH) {
  ScreenFit f;
  // Sizes of at least 1 keep the divisions, and the scale that ToLogical divides by, away from
  // zero.
  f.outputWidth = std::max(outW, 1);
  f.outputHeight = std::max(outH, 1);
  f.logicalWidth = std::max(logW, 1);
  f.logicalHeight = std::max(logH, 1);
  // The tighter axis decides: 1080x1920 in 1920x1920 gives scale 1 and offsets 420 and 0.
  f.scale = std::min(float(f.outputWidth) / float(f.logicalWidth), float(f.outputHeight) / float(f.logicalHeight));
  f.offsetX = (float(f.outputWidth) - float(f.logicalWidth) * f.scale) * 0.5f;
  f.offsetY = (float(f.outputHeight) - float(f.logicalHeight) * f.scale) * 0.5f;
  return f;
}

ScreenFit ScreenFit::ForOutput(int outW, int outH) { return Compute(outW, outH, Screen::width(), Screen::height()); }

Vector2 ScreenFit::ToOutput(Vector2 p) const {
  return {offsetX + p.x * scale, offsetY + (float(logicalHeight) - p.y) * scale};
}

Vector2 ScreenFit::ToLogical(Vector2 o) const {
  return {(o.x - offsetX) / scale, float(logicalHeight) - (o.y - offsetY) / scale};
}

// Must give the same mapping as ToOutput, y flip included.
Matrix2D ScreenFit::LogicalToOutput() const {
  return {scale, 0, 0, -scale, offsetX, offsetY + float(logicalHeight) * scale};
}

Rect ScreenFit::PictureRect() const {
  return {offsetX, offsetY, float(logicalWidth) * scale, float(logicalHeight) * scale};
}

}  // namespace plat
