#pragma once
// Shared brushes of the procedural art: shaded bodies with outline and gloss, eyes, soft
// ground shadows, sparkles. Coordinates are design units, y down.
#include "platform/render/Raster.h"

namespace plat {

class ArtKit {
 public:
  static constexpr float kOutline = 3.0f;

  // Dark outline, top-lit gradient fill and a soft gloss in the upper left.
  static void Body(Raster& r, const Sdf& s, Color base, float outline = kOutline, bool gloss = true);
  // Flat fill with the outline only (small details).
  static void Flat(Raster& r, const Sdf& s, Color base, float outline = kOutline);
  static void Eye(Raster& r, Vector2 c, float radius, Vector2 look = {0.25f, 0.1f});
  static void AngryBrow(Raster& r, Vector2 from, Vector2 to, float width = 3.5f);
  static void Smile(Raster& r, Vector2 c, float width, float depth, Color color, float thickness = 2.5f);
  static void GroundShadow(Raster& r, Vector2 c, float rx, float ry);
  static void Sparkle(Raster& r, Vector2 c, float size, Color color = Color(1, 1, 1, 0.95f));
  static void Glow(Raster& r, Vector2 c, float radius, Color color);
  static Color OutlineOf(Color base);  // a dark shade of the colour
  static Sdf Line(Vector2 a, Vector2 b, float width) { return Sdf::Capsule(a, b, width * 0.5f); }
};

}  // namespace plat
