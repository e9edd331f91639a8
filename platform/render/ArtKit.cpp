/*
 * Paints small pieces of art onto a Raster from filled distance shapes, relying on call order:
 * later fills cover earlier ones. Body and Flat lay a grown dark silhouette first and the shape
 * over it, so just the rim stays visible as an outline.
 */
#include "platform/render/ArtKit.h"

#include <algorithm>

namespace plat {

// Blue gets the largest offset, so outlines lean cool, and alpha is forced to 1: white gives about
// (0.31, 0.29, 0.34).
Color ArtKit::OutlineOf(Color base) {
  Color d = base.Scaled(0.32f);
  return {d.r * 0.9f + 0.02f, d.g * 0.85f + 0.02f, d.b * 0.9f + 0.05f, 1};
}

void ArtKit::Body(Raster& r, const Sdf& s, Color base, float outline, bool gloss) {
  if (!s) return;
  if (outline > 0) r.Fill(s.Grown(outline), OutlineOf(base));
  r.Fill(s, Paint::Vertical(s.minY, base.Scaled(1.18f), s.maxY, base.Scaled(0.78f)));
  if (!gloss) return;
  float w = s.maxX - s.minX, h = s.maxY - s.minY;
  // A soft band of light near the top of the body.
  Sdf shine = Sdf::Ellipse({s.minX + w * 0.38f, s.minY + h * 0.26f}, w * 0.26f, h * 0.13f);
  // The gloss is cut to the body shrunk by 1.8 units at the default outline of 3, and by at least
  // 1.5, which keeps it off the edge.
  r.FillOnTop(shine.Intersect(s.Grown(-std::max(1.5f, outline * 0.6f))), Color(1, 1, 1, 0.28f));
}

void ArtKit::Flat(Raster& r, const Sdf& s, Color base, float outline) {
  if (outline > 0) r.Fill(s.Grown(outline), OutlineOf(base));
  r.Fill(s, base);
}

void ArtKit::Eye(Raster& r, Vector2 c, float radius, Vector2 look) {
  r.Fill(Sdf::Circle(c, radius + 1.6f), Color::Hex(0x1d1a24));
  r.Fill(Sdf::Circle(c, radius), Color::Hex(0xffffff));
  Vector2 p = c + look * radius;
  r.Fill(Sdf::Circle(p, radius * 0.58f), Color::Hex(0x1d1a24));
  r.Fill(Sdf::Circle(p + Vector2(-radius * 0.2f, -radius * 0.22f), radius * 0.2f), Color::Hex(0xffffff));
}

void ArtKit::AngryBrow(Raster& r, Vector2 from, Vector2 to, float width) {
  r.Fill(Line(from, to, width), Color::Hex(0x1d1a24));
}

void ArtKit::Smile(Raster& r, Vector2 c, float width, float depth, Color color, float thickness) {
  // The lower part of a ring: a curved mouth line.
  float rad = (width * width / 4 + depth * depth) / (2 * depth);
  // The radius follows from the chord and its sag, so depth must not be zero. Width 20 and depth 5
  // give 125 / 10 = 12.5; the centre then sits 7.5 above c and the arc bottoms out 5 below it.
  Vector2 center{c.x, c.y + depth - rad};
  Sdf ring = Sdf::Ring(center, rad, thickness);
  Sdf below = Sdf::RoundRect(c.x - width / 2 - thickness, c.y - 0.5f, width + thickness * 2, depth + thickness * 2, 0);
  r.Fill(ring.Intersect(below), color);
}

void ArtKit::GroundShadow(Raster& r, Vector2 c, float rx, float ry) {
  r.Shadow(Sdf::Ellipse(c, rx, ry), Color(0, 0, 0, 0.28f), {0, 0}, ry * 0.8f);
}

void ArtKit::Sparkle(Raster& r, Vector2 c, float size, Color color) {
  r.Fill(Sdf::Star(c, size, size * 0.22f, 4, -90), color);
}

void ArtKit::Glow(Raster& r, Vector2 c, float radius, Color color) {
  // Both ends share the same rgb, so only the opacity falls off towards the rim.
  r.Fill(Sdf::Circle(c, radius), Paint::Radial(c, radius, color, color.WithAlpha(0)));
}

}  // namespace plat
