#pragma once
// A text on a canvas, drawn with DejaVu Sans (regular or bold; Latin, Vietnamese, Greek,
// Cyrillic). fontSize is in canvas units; the glyphs are rendered at the output's pixel size.
#include <string>

#include "platform/render/Graphic.h"
#include "platform/render/TextAnchor.h"

namespace plat {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;              // UTF-8
  float fontSize = 36;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;              // break lines at the rect's width
  bool shrinkToFit = false;      // scale down to fit the rect instead of overflowing
  float outlineWidth = 0;        // canvas units; 0 = none
  Color outlineColor = Color::black();

  void SetText(std::string t) { text = std::move(t); }
};

}  // namespace plat
