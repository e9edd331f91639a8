#pragma once
// A small software rasteriser: anti-aliased signed-distance shapes painted over each
// other (source over) into a premultiplied float buffer. Art is written in design units;
// pxPerUnit sets the resolution.
#include <vector>

#include "platform/render/Paint.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Sdf.h"

namespace plat {

class Raster {
 public:
  Raster(float widthUnits, float heightUnits, float pxPerUnit = 1);

  float width() const { return w_; }
  float height() const { return h_; }
  int pixelWidth() const { return pw_; }
  int pixelHeight() const { return ph_; }

  void Fill(const Sdf& shape, const Paint& paint);
  // Outline of `width` units outside the shape, then the fill.
  void FillOutlined(const Sdf& shape, const Paint& paint, Color outline, float width);
  // A blurred copy of the shape (shadow or glow).
  void Shadow(const Sdf& shape, Color color, Vector2 offset, float blur);
  // The shape painted only where something is already drawn (highlights on a body).
  void FillOnTop(const Sdf& shape, const Paint& paint);
  // Paints the whole picture, e.g. a background gradient.
  void FillAll(const Paint& paint);

  RgbaImage ToImage() const;

 private:
  template <class Coverage>
  void Paint_(const Sdf& shape, const Paint& paint, float grow, Coverage cover, bool onTop, float zeroFrom, float oneTo);

  float w_, h_, scale_;
  int pw_, ph_;
  std::vector<float> px_;  // premultiplied rgba
};

}  // namespace plat
