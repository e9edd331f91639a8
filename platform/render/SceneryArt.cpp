/*
 * Draws the floors, roofs, tower base, lock, chains, glows, backgrounds and clouds as vector
 * shapes on a Raster. Register gives the sprite library a key, a size in design units and a
 * painter for each picture, and the library runs the painter later, when the picture is wanted. A
 * painter works back to front, since later fills cover earlier ones, and uses coordinates fixed
 * for its registered size. The painters share only constants and draw their variation from Jitter,
 * so a picture comes out the same in whatever order or thread it is painted.
 */
#include "platform/render/SceneryArt.h"

#include <cmath>

#include "platform/render/ArtKit.h"
#include "platform/render/SpriteLibrary.h"

namespace plat {
namespace {

const Color kInk = Color::Hex(0x1d1a24);

// Deterministic jitter so the brick pattern looks hand-laid but repeats run to run.
float Jitter(int i, int j) {
  // Unsigned arithmetic wraps instead of overflowing, so the negative column that Bricks passes in
  // is a valid input. The result runs from 0 to 0.999 in steps of a thousandth.
  unsigned h = unsigned(i) * 73856093u ^ unsigned(j) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h % 1000u) / 1000.0f;
}

// Fills the whole area with mortar and lays the bricks over it. Each brick is inset by 2 units on
// its sides, so a joint 4 units wide shows between neighbours.
void Bricks(Raster& r, float x0, float y0, float w, float h, Color brick, Color mortar, float bw, float bh) {
  r.Fill(Sdf::RoundRect(x0, y0, w, h, 0), mortar);
  // Rounding up covers the full height: 120 units of 26-unit bricks need 5 rows, and the
  // intersection below trims the last one.
  int rows = int(std::ceil(h / bh));
  for (int j = 0; j < rows; ++j) {
    float off = (j % 2) ? bw * 0.5f : 0;
    // Starting one column early fills the left edge of shifted rows. With 50-unit bricks an odd
    // row begins at -25, and the clip cuts that brick in half.
    for (int i = -1; i * bw < w + bw; ++i) {
      float bx = x0 + float(i) * bw + off, by = y0 + float(j) * bh;
      // The brick's own column and row choose its tint, a factor from 0.88 to just under 1.10.
      Color c = brick.Scaled(0.88f + 0.22f * Jitter(i, j));
      Sdf b = Sdf::RoundRect(bx + 2, by + 2, bw - 4, bh - 4, 3).Intersect(Sdf::RoundRect(x0, y0, w, h, 0));
      r.Fill(b, Paint::Vertical(by, c.Scaled(1.12f), by + bh, c.Scaled(0.85f)));
    }
  }
}

// Paints one storey on a fixed 300 by 120 canvas: the back wall, then the shading, then the slab,
// which has to come last to stay clear of the shading. The mortar colour matters only for brick
// walls.
void Floor(Raster& r, Color wall, Color mortar, Color slab, bool wood) {
  const float w = 300, h = 120;
  if (wood) {
    r.Fill(Sdf::RoundRect(0, 0, w, h, 0), wall.Scaled(0.7f));
    // Ten planks of 30 units fill the width. Each is drawn 27 wide, so the dark base shows through
    // as a 3-unit gap between two planks.
    for (int i = 0; i < 10; ++i) {
      float x = float(i) * 30;
      Color c = wall.Scaled(0.9f + 0.2f * Jitter(i, 3));
      r.Fill(Sdf::RoundRect(x + 1.5f, 0, 27, h, 2), Paint::Linear({x, 0}, c.Scaled(1.1f), {x + 30, 0}, c.Scaled(0.85f)));
      r.Fill(Sdf::Circle({x + 15, 14}, 2), wall.Scaled(0.45f));
    }
  } else {
    Bricks(r, 0, 0, w, h, wall, mortar, 50, 26);
  }
  // Shade under the ceiling, light from the floor: depth inside the room.
  r.Fill(Sdf::RoundRect(0, 0, w, 30, 0), Paint::Vertical(0, Color(0, 0, 0, 0.35f), 30, Color(0, 0, 0, 0)));
  // Both side gradients start at the outer edge and fade to nothing 14 units in.
  r.Fill(Sdf::RoundRect(0, 0, 14, h, 0), Paint::Linear({0, 0}, Color(0, 0, 0, 0.3f), {14, 0}, Color(0, 0, 0, 0)));
  r.Fill(Sdf::RoundRect(w - 14, 0, 14, h, 0), Paint::Linear({w, 0}, Color(0, 0, 0, 0.3f), {w - 14, 0}, Color(0, 0, 0, 0)));
  // Floor slab.
  r.Fill(Sdf::RoundRect(0, h - 16, w, 16, 0), Paint::Vertical(h - 16, slab.Scaled(1.15f), h, slab.Scaled(0.7f)));
  r.Fill(Sdf::RoundRect(0, h - 16, w, 2.5f, 0), slab.Scaled(1.35f));
  r.Fill(Sdf::RoundRect(0, h - 2, w, 2, 0), kInk.WithAlpha(0.6f));
}

// The pole and flag are painted first so that the roof, whose tip is at y 34, covers the foot of
// the pole at y 40.
void Roof(Raster& r, Color tile) {
  const float w = 320, h = 180;
  ArtKit::Flat(r, ArtKit::Line({160, 40}, {160, 6}, 4), Color::Hex(0x6b4a2a), 2);
  ArtKit::Body(r, Sdf::Polygon({{162, 8}, {196, 18}, {162, 30}}), Color::Hex(0xffd23a), 2.5f);
  Sdf roof = Sdf::Polygon({{6, h - 14}, {160, 34}, {w - 6, h - 14}});
  ArtKit::Body(r, roof, tile, 3.5f, false);
  for (int j = 0; j < 6; ++j) {
    float y = 60 + float(j) * 20;
    for (int i = -8; i <= 8; ++i) {
      float x = 160 + float(i) * 24 + ((j % 2) ? 12.0f : 0.0f);
      // Taking away the same circle moved 6 units up leaves a crescent along the lower rim, which
      // reads as the edge of a rounded tile. Odd rows shift by 12, half the spacing of 24.
      r.FillOnTop(Sdf::Circle({x, y + 8}, 11).Minus(Sdf::Circle({x, y + 2}, 11)), tile.Scaled(0.7f));
    }
  }
  r.FillOnTop(Sdf::Polygon({{160, 34}, {60, 130}, {90, 130}}), Color(1, 1, 1, 0.12f));
  // The eave spans y 158 to 176 and is drawn last to hide the roof's lower edge at 166.
  ArtKit::Body(r, Sdf::RoundRect(0, h - 22, w, 18, 6), tile.Scaled(0.7f), 3);
}

void TowerBase(Raster& r) {
  const float w = 320, h = 90;
  Bricks(r, 0, 0, w, h - 20, Color::Hex(0x8a8478), Color::Hex(0x4e4a44), 64, 35);
  r.Fill(Sdf::RoundRect(0, 0, w, h - 20, 0), Paint::Vertical(0, Color(0, 0, 0, 0), h - 20, Color(0, 0, 0, 0.3f)));
  // The grass strip runs 10 units past both sides, so its rounded ends fall outside the canvas and
  // it looks continuous.
  ArtKit::Body(r, Sdf::RoundRect(-10, h - 28, w + 20, 30, 12), Color::Hex(0x5cbf3a), 3);
  for (int i = 0; i < 16; ++i) {
    float x = 10 + float(i) * 20;
    // Blades start at y 66, below the strip's top at 62, so they seem to grow out of it; their
    // tips reach between y 52 and 46.
    r.Fill(Sdf::Polygon({{x - 6, h - 24}, {x, h - 38 - Jitter(i, 9) * 6}, {x + 6, h - 24}}), Color::Hex(0x4aa82e));
  }
}

void Lock(Raster& r) {
  // The shackle is the upper half of a ring joined to two straight legs. The ring covers radii 19
  // to 29 around x 50, which gives the legs their places at 21 to 31 and 69 to 79. The body
  // painted next starts at y 52 and hides the leg ends at 58.
  ArtKit::Body(r, Sdf::Ring({50, 42}, 24, 10).Intersect(Sdf::RoundRect(0, 0, 100, 50, 0)).Union(Sdf::RoundRect(21, 38, 10, 20, 0)).Union(Sdf::RoundRect(69, 38, 10, 20, 0)), Color::Hex(0xb9c3cf), 3);
  ArtKit::Body(r, Sdf::RoundRect(14, 52, 72, 54, 12), Color::Hex(0xf2b52a), 3.5f);
  r.Fill(Sdf::Circle({50, 74}, 8).Union(Sdf::Polygon({{46, 76}, {54, 76}, {56, 94}, {44, 94}})), kInk);
}

// Lays two chains of 12 links across the diagonals. The second chain is painted entirely over the
// first.
void Chains(Raster& r) {
  const Color steel = Color::Hex(0x9aa3ad);
  for (int d = 0; d < 2; ++d) {
    for (int i = 0; i < 12; ++i) {
      float t = float(i) / 11.0f;
      Vector2 p = d == 0 ? Vector2{10 + 280 * t, 10 + 100 * t} : Vector2{10 + 280 * t, 110 - 100 * t};
      // The angle follows the run of each chain: a rise of 100 over 280 is about 19.6 degrees.
      // Links sit about 27 units apart and are 28 long, so neighbours just touch.
      float ang = d == 0 ? 19.6f : -19.6f;
      Sdf link = Sdf::RoundRect(p.x - 14, p.y - 8, 28, 16, 8).Minus(Sdf::RoundRect(p.x - 8, p.y - 3, 16, 6, 3));
      // Odd links become a thin bar, as if seen edge on, between the open links seen from the
      // front.
      if (i % 2) link = Sdf::RoundRect(p.x - 14, p.y - 3, 28, 6, 3);
      ArtKit::Body(r, link.Rotated(p, ang), steel, 2.5f, false);
    }
  }
}

void Background(Raster& r, int kind) {
  const float w = 1080, h = 1920;
  struct Theme {
    Color skyTop, skyBottom, far, mid, near, grass, sun;
  };
  const Theme themes[3] = {
      {Color::Hex(0x4aa8f0), Color::Hex(0xc8ecff), Color::Hex(0xa9cfe6), Color::Hex(0x7cc85a), Color::Hex(0x5aae3e), Color::Hex(0x4a9a32), Color::Hex(0xfff3a0)},
      {Color::Hex(0xf08a5a), Color::Hex(0xffd89a), Color::Hex(0xc88aa0), Color::Hex(0xb06a6a), Color::Hex(0x7a5a6a), Color::Hex(0x6a7a3a), Color::Hex(0xfff0c0)},
      {Color::Hex(0x1a1a4a), Color::Hex(0x4a3a8a), Color::Hex(0x3a3a7a), Color::Hex(0x2a4a6a), Color::Hex(0x1e3a4e), Color::Hex(0x1a3a3a), Color::Hex(0xf4f0d8)},
  };
  const Theme& t = themes[kind % 3];
  r.FillAll(Paint::Vertical(0, t.skyTop, h * 0.75f, t.skyBottom));
  if (kind == 2) {
    for (int i = 0; i < 60; ++i) {
      // A different second argument for x, y, size and opacity keeps the four values unrelated, so
      // the stars do not line up in a pattern.
      float x = Jitter(i, 1) * w, y = Jitter(i, 2) * h * 0.6f, s = 2 + Jitter(i, 3) * 4;
      r.Fill(Sdf::Circle({x, y}, s), Color(1, 1, 0.9f, 0.5f + Jitter(i, 4) * 0.5f));
    }
    ArtKit::Glow(r, {800, 340}, 220, Color(1, 1, 0.85f, 0.35f));
    // A second disc cut out up and to the right leaves a crescent moon.
    r.Fill(Sdf::Circle({800, 340}, 90).Minus(Sdf::Circle({850, 300}, 80)), t.sun);
  } else {
    ArtKit::Glow(r, {kind == 0 ? 820.0f : 540.0f, kind == 0 ? 300.0f : 980.0f}, 300, t.sun.WithAlpha(0.6f));
    // Theme 0 has its sun high on the right. In theme 1 it sits low in the middle, where the
    // mountain peak at x 540, painted later, rises to y 918 or higher and hides its centre at 980.
    r.Fill(Sdf::Circle({kind == 0 ? 820.0f : 540.0f, kind == 0 ? 300.0f : 980.0f}, 110), t.sun);
  }
  // Far mountains, then rolling hills, then the near ground with trees.
  std::vector<Vector2> peaks{{-40, h}};
  // Even points are summits and odd ones valleys, 140 units lower before the jitter. The corner
  // points before and after this loop take the outline down to the bottom edge outside the
  // picture, so the polygon closes out of sight.
  for (int i = 0; i <= 8; ++i) peaks.push_back({float(i) * 140 - 20, h * 0.52f + (i % 2 ? 60.0f : -80.0f) - Jitter(i, 7) * 80});
  peaks.push_back({w + 40, h});
  r.Fill(Sdf::Polygon(peaks), Paint::Vertical(h * 0.42f, t.far.Scaled(1.08f), h * 0.7f, t.far.Scaled(0.9f)));
  for (int i = 0; i <= 8; i += 2) {
    // The index is one higher because peaks[0] is the bottom corner; stepping by two picks the
    // summits alone.
    Vector2 p = peaks[size_t(i) + 1];
    // The cap is cut to the mountain outline, otherwise its triangle would stick out over slopes
    // steeper than its sides. The night theme has no caps.
    if (kind != 2) r.Fill(Sdf::Polygon({{p.x - 44, p.y + 50}, p, {p.x + 44, p.y + 50}}).Intersect(Sdf::Polygon(peaks)), Color(1, 1, 1, 0.75f));
  }
  r.Fill(Sdf::Ellipse({200, h * 0.78f}, 640, 260).Union(Sdf::Ellipse({900, h * 0.8f}, 600, 280)),
         Paint::Vertical(h * 0.64f, t.mid.Scaled(1.1f), h, t.mid.Scaled(0.8f)));
  r.Fill(Sdf::Ellipse({540, h * 0.98f}, 900, 300), Paint::Vertical(h * 0.82f, t.near.Scaled(1.1f), h, t.near.Scaled(0.8f)));
  for (int i = 0; i < 7; ++i) {
    float x = 60 + float(i) * 160 + Jitter(i, 11) * 40, y = h * 0.86f + Jitter(i, 12) * 60, s = 50 + Jitter(i, 13) * 30;
    // The trunk colour is not part of the theme, so the night picture darkens it here.
    r.Fill(Sdf::RoundRect(x - 8, y, 16, s * 1.1f, 4), Color::Hex(0x6b4a2a).Scaled(kind == 2 ? 0.5f : 1.0f));
    ArtKit::Body(r, Sdf::Circle({x, y - s * 0.3f}, s * 0.75f).Union(Sdf::Circle({x - s * 0.45f, y + s * 0.1f}, s * 0.55f)).Union(Sdf::Circle({x + s * 0.45f, y + s * 0.1f}, s * 0.55f)),
                 t.grass.Scaled(0.9f + Jitter(i, 14) * 0.2f), 4);
  }
  r.Fill(Sdf::RoundRect(0, h - 80, w, 80, 0), Paint::Vertical(h - 80, t.grass, h, t.grass.Scaled(0.7f)));
}

void Cloud(Raster& r, int kind) {
  // Joining the puffs into one shape gives the cloud a single shadow and gradient, with no seams
  // where the circles overlap.
  Sdf c = kind == 0 ? Sdf::Circle({90, 90}, 48).Union(Sdf::Circle({150, 70}, 58)).Union(Sdf::Circle({215, 95}, 44)).Union(Sdf::RoundRect(50, 90, 210, 46, 23))
                    : Sdf::Circle({80, 80}, 40).Union(Sdf::Circle({140, 66}, 46)).Union(Sdf::RoundRect(44, 78, 150, 40, 20));
  r.Shadow(c, Color(0.2f, 0.3f, 0.5f, 0.18f), {0, 8}, 10);
  r.Fill(c, Paint::Vertical(20, Color::Hex(0xffffff), 140, Color::Hex(0xdde9f5)));
}

}  // namespace

// The sizes given here must match the dimensions written into the painters, which do not ask the
// Raster for its size. Nothing is drawn during this call.
void SceneryArt::Register(SpriteLibrary& lib) {
  lib.Register("floor_stone", {300, 120}, [](Raster& r) { Floor(r, Color::Hex(0x8f97a6), Color::Hex(0x545a66), Color::Hex(0xb8b0a0), false); });
  lib.Register("floor_brick", {300, 120}, [](Raster& r) { Floor(r, Color::Hex(0xc0623e), Color::Hex(0x6e3a2a), Color::Hex(0xb8b0a0), false); });
  lib.Register("floor_wood", {300, 120}, [](Raster& r) { Floor(r, Color::Hex(0xc08a50), Color::Hex(0x6e4a2a), Color::Hex(0x8a6a4a), true); });
  lib.Register("floor_locked", {300, 120}, [](Raster& r) {
    Floor(r, Color::Hex(0x7a8290), Color::Hex(0x454a54), Color::Hex(0x9a9488), false);
    // The dark veil goes between floor and chains, so the room looks dimmed while the chains keep
    // their full colour.
    r.Fill(Sdf::RoundRect(0, 0, 300, 120, 0), Color(0.05f, 0.05f, 0.1f, 0.35f));
    Chains(r);
  });
  lib.Register("roof_red", {320, 180}, [](Raster& r) { Roof(r, Color::Hex(0xd84a3a)); });
  lib.Register("roof_blue", {320, 180}, [](Raster& r) { Roof(r, Color::Hex(0x3a7ad8)); });
  lib.Register("roof_purple", {320, 180}, [](Raster& r) { Roof(r, Color::Hex(0x8a4ac8)); });
  lib.Register("tower_base", {320, 90}, TowerBase);
  lib.Register("lock", {100, 110}, Lock, 1.5f);
  lib.Register("chains", {300, 120}, Chains);
  lib.Register("glow", {200, 200}, [](Raster& r) { ArtKit::Glow(r, {100, 100}, 100, Color::Hex(0xfff0a0, 0.9f)); }, 0.5f);
  lib.Register("floor_glow", {300, 120}, [](Raster& r) {
    r.Fill(Sdf::RoundRect(6, 6, 288, 108, 14).Minus(Sdf::RoundRect(14, 14, 272, 92, 10)), Color::Hex(0xfff07a, 0.95f));
    r.Shadow(Sdf::RoundRect(6, 6, 288, 108, 14).Minus(Sdf::RoundRect(14, 14, 272, 92, 10)), Color::Hex(0xffe04a, 0.6f), {0, 0}, 6);
  });
  // The index is captured by value because the painter runs after the loop has ended. At 0.5
  // pixels per unit a background takes 540 by 960 pixels, a quarter of full size.
  for (int i = 0; i < 3; ++i) lib.Register("bg_" + std::to_string(i), {1080, 1920}, [i](Raster& r) { Background(r, i); }, 0.5f);
  lib.Register("cloud_0", {300, 160}, [](Raster& r) { Cloud(r, 0); });
  lib.Register("cloud_1", {240, 140}, [](Raster& r) { Cloud(r, 1); });
}

}  // namespace plat
