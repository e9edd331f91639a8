/*
 * Paints the interface pictures from signed-distance shapes and enters them in the sprite library
 * under fixed keys. UiArt::Register stores only painters; the library runs them later, possibly on
 * worker threads, so they work from their arguments, captured values and constants alone. Most
 * painters stack layers from back to front: shadow, dark outline, body, then highlight, and
 * changing that order hides the lower ones. Coordinates are design units with y growing downwards,
 * and they must fit the size given at registration. Icons share Glyph for their rim and shading,
 * while medals, rewards and the hand lean on ArtKit.
 */
#include "platform/render/UiArt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/ArtKit.h"
#include "platform/render/SpriteLibrary.h"

namespace plat {
namespace {

const Color kInk = Color::Hex(0x1d1a24);
const Color kWhite = Color::Hex(0xffffff);
const Color kGold = Color::Hex(0xf7c236);

// Each rounded corner ends inside the 60-unit border given at registration: the outer one starts
// at 8 with radius 36 and ends at 44, the inner one at 30 with radius 22 and ends at 52.
// Stretching the panel therefore leaves the curves unbent. Keep that true when changing a radius
// or an inset.
void Panel(Raster& r) {
  const float w = 240, h = 240;
  r.Shadow(Sdf::RoundRect(10, 14, w - 20, h - 22, 36), Color(0, 0, 0, 0.45f), {0, 6}, 8);
  r.Fill(Sdf::RoundRect(8, 8, w - 16, h - 20, 36), Color::Hex(0x5a3a22));
  r.Fill(Sdf::RoundRect(14, 12, w - 28, h - 30, 32), Paint::Vertical(12, Color::Hex(0xfff4dc), h - 20, Color::Hex(0xf1d9ae)));
  // Subtracting the same shape moved 4 units down leaves a thin bright sliver along the top edge.
  r.Fill(Sdf::RoundRect(14, 12, w - 28, h - 30, 32).Minus(Sdf::RoundRect(14, 16, w - 28, h - 30, 32)), Color(1, 1, 1, 0.7f));
  r.Fill(Sdf::RoundRect(30, 30, w - 60, h - 66, 22), Color::Hex(0xe8c894, 0.35f));
}

// The gradient runs from darker at the top to lighter at the bottom, the reverse of Panel, which
// makes this area look sunken. The corners end at 24 or 25, within the 28-unit border.
void PanelInner(Raster& r) {
  r.Fill(Sdf::RoundRect(4, 4, 112, 112, 20), Color::Hex(0xc9a274));
  r.Fill(Sdf::RoundRect(7, 9, 106, 104, 18), Paint::Vertical(8, Color::Hex(0xe6c89a), 112, Color::Hex(0xf4e2c2)));
}

void Ribbon(Raster& r, Color c) {
  const float w = 400;
  // The notched tails come first so that the plate, starting at x 40, covers their inner ends,
  // which reach x 60. Tail and plate corner both end before the 80-unit side border, so widening
  // the ribbon stretches only the plain plate.
  ArtKit::Body(r, Sdf::Polygon({{0, 40}, {60, 40}, {60, 100}, {0, 100}, {22, 70}}), c.Scaled(0.7f), 3, false);
  ArtKit::Body(r, Sdf::Polygon({{w, 40}, {w - 60, 40}, {w - 60, 100}, {w, 100}, {w - 22, 70}}), c.Scaled(0.7f), 3, false);
  ArtKit::Body(r, Sdf::RoundRect(40, 18, w - 80, 76, 14), c, 3.5f);
}

// The shape is built from w, h and radius, and radius must stay above 8 because the inner layers
// take up to 8 off it.
void Button(Raster& r, Color c, float w, float h, float radius) {
  r.Shadow(Sdf::RoundRect(6, 10, w - 12, h - 16, radius), Color(0, 0, 0, 0.35f), {0, 4}, 4);
  r.Fill(Sdf::RoundRect(4, 4, w - 8, h - 10, radius), ArtKit::OutlineOf(c));
  r.Fill(Sdf::RoundRect(8, 8, w - 16, h - 18, radius - 4), c.Scaled(0.72f));  // the lip
  // The face starts at the same height as the lip but is 8 units shorter, so the lip shows only
  // below it. At h 120 the face ends at 102 and the lip at 110.
  r.Fill(Sdf::RoundRect(8, 8, w - 16, h - 26, radius - 4), Paint::Vertical(8, c.Scaled(1.22f), h - 18, c.Scaled(0.95f)));
  r.Fill(Sdf::RoundRect(16, 12, w - 32, (h - 26) * 0.36f, (radius - 8) * 0.7f), Color(1, 1, 1, 0.3f));
}

void RoundButton(Raster& r, Color c) {
  const Vector2 m{60, 58};
  r.Shadow(Sdf::Circle({60, 64}, 50), Color(0, 0, 0, 0.35f), {0, 2}, 4);
  r.Fill(Sdf::Circle(m, 53), ArtKit::OutlineOf(c));
  r.Fill(Sdf::Circle(m, 49), c.Scaled(0.72f));
  // Centred 4 units above the darker disc and 3 units smaller: the face ends at y 100 and the disc
  // at 107, which leaves a 7-unit lip below but only 1 unit above.
  r.Fill(Sdf::Circle({60, 54}, 46), Paint::Vertical(10, c.Scaled(1.22f), 100, c.Scaled(0.92f)));
  r.Fill(Sdf::Ellipse({60, 32}, 30, 14), Color(1, 1, 1, 0.3f));
}

// Icons are white glyphs with a dark rim so they read on any button.
void Glyph(Raster& r, const Sdf& s, Color c = kWhite) {
  r.Shadow(s, Color(0, 0, 0, 0.3f), {0, 3}, 2);
  // Drawn before the glyph and 3 units larger on every side, so only a rim remains visible. Its
  // colour comes from the glyph's own, halved in brightness, so coloured glyphs get a matching
  // rim.
  r.Fill(s.Grown(3), ArtKit::OutlineOf(c.Scaled(0.5f)).WithAlpha(0.85f));
  // The gradient spans the shape's own top and bottom, so a small glyph gets the same full range
  // of shading as a tall one.
  r.Fill(s, Paint::Vertical(s.minY, c, s.maxY, c.Scaled(0.85f)));
}

Sdf Gear(Vector2 c, float r) {
  Sdf g = Sdf::Circle(c, r * 0.78f);
  // One tooth above the centre is repeated every 45 degrees. It reaches from r down to 0.6r while
  // the disc ends at 0.78r, so each tooth is rooted in the disc.
  for (int i = 0; i < 8; ++i) g = g.Union(Sdf::RoundRect(c.x - r * 0.16f, c.y - r, r * 0.32f, r * 0.4f, 2).Rotated(c, float(i) * 45.0f));
  // The hole is cut last, after all the unions, and its 0.32r radius stays clear of the tooth
  // roots.
  return g.Minus(Sdf::Circle(c, r * 0.32f));
}

Sdf Speaker(float ox) {
  // ox moves the shape sideways only; it is symmetric about y 50, where the sound waves and the
  // cross are centred too.
  return Sdf::Polygon({{ox + 14, 38}, {ox + 30, 38}, {ox + 50, 20}, {ox + 50, 80}, {ox + 30, 62}, {ox + 14, 62}});
}

Sdf Note() {
  // The slanted beam overlaps the tops of both stems, which end inside the two heads, so the union
  // is one piece with one rim.
  return Sdf::Ellipse({34, 72}, 12, 9).Union(Sdf::Ellipse({72, 64}, 12, 9)).Union(Sdf::RoundRect(40, 24, 7, 50, 2))
      .Union(Sdf::RoundRect(78, 18, 7, 48, 2)).Union(Sdf::Polygon({{40, 24}, {85, 14}, {85, 28}, {40, 38}}));
}

Sdf Cross(Vector2 c, float s, float w) {
  // s is the reach from the centre along each axis and w the stroke width: s 24 around (50, 50)
  // runs from 26 to 74.
  return ArtKit::Line({c.x - s, c.y - s}, {c.x + s, c.y + s}, w).Union(ArtKit::Line({c.x + s, c.y - s}, {c.x - s, c.y + s}, w));
}

Sdf Heart(Vector2 c, float s) {
  // Two overlapping circles form the lobes and a triangle closes the point. For centre (64, 60)
  // and s 40, the lobes sit at x 44 and 84 with radius 22, and the tip is at y 102.
  return Sdf::Circle({c.x - s * 0.5f, c.y - s * 0.2f}, s * 0.55f).Union(Sdf::Circle({c.x + s * 0.5f, c.y - s * 0.2f}, s * 0.55f))
      .Union(Sdf::Polygon({{c.x - s * 1.02f, c.y}, {c.x + s * 1.02f, c.y}, {c.x, c.y + s * 1.05f}}));
}

// Draws one glyph on a 100x100 field chosen by name. An unknown name matches no branch and leaves
// the picture blank, so each name in the registration list needs a branch here.
void Icon(Raster& r, const std::string& name) {
  const Vector2 c{50, 50};
  if (name == "home") {
    Glyph(r, Sdf::Polygon({{50, 14}, {88, 48}, {78, 48}, {78, 84}, {22, 84}, {22, 48}, {12, 48}}).Minus(Sdf::RoundRect(42, 60, 16, 24, 3)));
  } else if (name == "replay") {
    // The wedge opens a gap in the ring at the upper right, and the arrow head is then joined on
    // at that place.
    Sdf arc = Sdf::Ring(c, 26, 11).Minus(Sdf::Polygon({{50, 50}, {90, 10}, {96, 50}}));
    Glyph(r, arc.Union(Sdf::Polygon({{64, 14}, {88, 28}, {64, 42}}).Moved({4, 0})));
  } else if (name == "next" || name == "play") {
    Glyph(r, Sdf::Polygon({{30, 18}, {80, 50}, {30, 82}}).Grown(3));
  } else if (name == "skip") {
    Glyph(r, Sdf::Polygon({{16, 22}, {50, 50}, {16, 78}}).Union(Sdf::Polygon({{48, 22}, {82, 50}, {48, 78}})).Union(Sdf::RoundRect(80, 22, 8, 56, 2)));
  } else if (name == "settings") {
    Glyph(r, Gear(c, 38));
  } else if (name == "sound" || name == "sound_off") {
    Sdf s = Speaker(8);
    if (name == "sound") {
      // Clipping a ring to a box that starts right of the speaker leaves just an arc. The speaker
      // ends at x 58, and the boxes start at 64 and 70.
      s = s.Union(Sdf::Ring({52, 50}, 18, 6).Intersect(Sdf::RoundRect(64, 20, 30, 60, 0)));
      s = s.Union(Sdf::Ring({52, 50}, 32, 6).Intersect(Sdf::RoundRect(70, 10, 30, 80, 0)));
      Glyph(r, s);
    } else {
      Glyph(r, s.Union(Cross({76, 50}, 12, 8)));
    }
  } else if (name == "music" || name == "music_off") {
    Glyph(r, Note());
    // A second Glyph call rather than a union, so the slash keeps its own red and its own dark rim
    // across the note.
    if (name == "music_off") Glyph(r, ArtKit::Line({18, 18}, {84, 84}, 9), Color::Hex(0xff5a5a));
  } else if (name == "close") {
    Glyph(r, Cross(c, 24, 16));
  } else if (name == "check") {
    // Both strokes share the point (40, 72), which joins them into one tick.
    Glyph(r, ArtKit::Line({20, 52}, {40, 72}, 14).Union(ArtKit::Line({40, 72}, {80, 28}, 14)));
  } else if (name == "lock") {
    // The box keeps the ring down to y 44, and two legs carry it on to y 50. The lock's body
    // starts at 46 and is drawn afterwards, so it hides their ends.
    Glyph(r, Sdf::Ring({50, 40}, 18, 9).Intersect(Sdf::RoundRect(0, 0, 100, 44, 0)).Union(Sdf::RoundRect(27, 40, 9, 10, 0)).Union(Sdf::RoundRect(64, 40, 9, 10, 0)),
          Color::Hex(0xc9d2dc));
    Glyph(r, Sdf::RoundRect(20, 46, 60, 42, 10).Minus(Sdf::Circle({50, 64}, 6)), kGold);
  } else if (name == "ads") {
    Glyph(r, Sdf::RoundRect(12, 24, 58, 52, 10).Union(Sdf::Polygon({{66, 50}, {90, 30}, {90, 70}})));
    r.Fill(Sdf::Polygon({{34, 38}, {52, 50}, {34, 62}}), Color::Hex(0xe8334a));
  } else if (name == "plus") {
    Glyph(r, Sdf::RoundRect(40, 14, 20, 72, 6).Union(Sdf::RoundRect(14, 40, 72, 20, 6)));
  } else if (name == "shop") {
    Glyph(r, Sdf::Polygon({{10, 22}, {24, 22}, {32, 62}, {80, 62}, {88, 30}, {26, 30}}).Grown(2).Union(Sdf::Circle({38, 78}, 8)).Union(Sdf::Circle({74, 78}, 8)));
  } else if (name == "star") {
    Glyph(r, Sdf::Star(c, 42, 18, 5).Grown(2), kGold);
  } else if (name == "gift") {
    Glyph(r, Sdf::RoundRect(16, 40, 68, 48, 6), Color::Hex(0xe8334a));
    // The gold bands go over the box, and the bow follows; drawn earlier, the upright band would
    // vanish under the red.
    Glyph(r, Sdf::RoundRect(44, 40, 12, 48, 2).Union(Sdf::RoundRect(12, 32, 76, 14, 4)), kGold);
    Glyph(r, Sdf::Ellipse({38, 24}, 12, 8).Union(Sdf::Ellipse({62, 24}, 12, 8)), kGold);
  } else if (name == "info") {
    Glyph(r, Sdf::Circle({50, 24}, 9).Union(Sdf::RoundRect(42, 40, 16, 46, 6)));
  } else if (name == "back") {
    Glyph(r, Sdf::Polygon({{70, 18}, {20, 50}, {70, 82}}).Grown(3));
  } else if (name == "language") {
    Glyph(r, Sdf::Ring(c, 34, 8).Union(Sdf::Ring(c, 34, 8).Intersect(Sdf::RoundRect(46, 10, 8, 80, 0))).Union(Sdf::RoundRect(16, 46, 68, 8, 0)).Union(Sdf::Ellipse(c, 16, 34).Minus(Sdf::Ellipse(c, 10, 30))));
  }
}

void Mission(Raster& r, int kind) {
  const Vector2 c{64, 64};
  const Color rims[7] = {Color::Hex(0xd8403a), Color::Hex(0xf0a020), Color::Hex(0x3a9ad8), Color::Hex(0x8a5ad8),
                         Color::Hex(0x3ab85a), Color::Hex(0xd8a03a), Color::Hex(0x3ac8c0)};
  // Kinds past 6 wrap, so 9 gets rim 2 and the flag. The switch uses the same remainder, which
  // keeps rim and picture paired. kind must not be negative: the remainder would be negative too
  // and index before the array.
  Color rim = rims[kind % 7];
  r.Shadow(Sdf::Circle({64, 68}, 56), Color(0, 0, 0, 0.35f), {0, 3}, 4);
  r.Fill(Sdf::Circle(c, 60), ArtKit::OutlineOf(rim));
  r.Fill(Sdf::Circle(c, 56), Paint::Vertical(8, rim.Scaled(1.25f), 120, rim.Scaled(0.85f)));
  r.Fill(Sdf::Circle(c, 46), Paint::Vertical(18, Color::Hex(0xfff6e0), 110, Color::Hex(0xf0dcb4)));
  switch (kind % 7) {
    case 0: {  // defeat every enemy: crossed swords
      // One upright sword, centred on x 64, is turned both ways about the medal's centre, so the
      // two cross symmetrically.
      for (float a : {45.0f, -45.0f}) {
        Sdf blade = Sdf::RoundRect(60, 26, 8, 60, 3).Union(Sdf::RoundRect(50, 84, 28, 7, 3)).Union(Sdf::RoundRect(60, 90, 8, 14, 3));
        ArtKit::Body(r, blade.Rotated(c, a), Color::Hex(0xc9d2dc), 2.5f);
      }
      break;
    }
    case 1: {  // rescue the bird
      ArtKit::Body(r, Sdf::Circle({62, 68}, 24), Color::Hex(0xffd23a), 3);
      ArtKit::Flat(r, Sdf::Polygon({{84, 62}, {98, 68}, {84, 74}}), Color::Hex(0xff8a2a), 2);
      ArtKit::Eye(r, {72, 60}, 5.5f, {0.3f, 0});
      ArtKit::Body(r, Sdf::Ellipse({54, 74}, 11, 8), Color::Hex(0xf0b020), 2);
      break;
    }
    case 2: {  // reach the goal: a flag
      ArtKit::Flat(r, ArtKit::Line({44, 100}, {44, 26}, 6), Color::Hex(0x6b4a2a), 2);
      ArtKit::Body(r, Sdf::Polygon({{47, 28}, {94, 40}, {47, 60}}), Color::Hex(0xe8334a), 3);
      break;
    }
    case 3: {  // treasure
      ArtKit::Body(r, Sdf::RoundRect(30, 58, 68, 38, 5), Color::Hex(0xb0652a), 3);
      // The lid ends at y 62 and overlaps the base, which starts at 58. The clasp spans 52 to 70
      // and covers that seam, so it has to come last.
      ArtKit::Body(r, Sdf::RoundRect(30, 36, 68, 26, 12), Color::Hex(0xc07a3a), 3);
      ArtKit::Flat(r, Sdf::RoundRect(56, 52, 16, 18, 3), kGold, 2);
      break;
    }
    case 4: {  // a gift (free skin)
      ArtKit::Body(r, Sdf::RoundRect(32, 54, 64, 44, 5), Color::Hex(0x8a5ad8), 3);
      ArtKit::Flat(r, Sdf::RoundRect(58, 54, 12, 44, 2).Union(Sdf::RoundRect(28, 44, 72, 14, 4)), kGold, 2.5f);
      ArtKit::Flat(r, Sdf::Ellipse({52, 38}, 12, 8).Union(Sdf::Ellipse({76, 38}, 12, 8)), kGold, 2.5f);
      break;
    }
    case 5: {  // keys
      // The hole is cut before the shaft is added. The shaft starts at x 56, past the hole's edge
      // at 51, so the hole stays open.
      Sdf key = Sdf::Circle({44, 50}, 16).Minus(Sdf::Circle({44, 50}, 7)).Union(Sdf::RoundRect(56, 46, 40, 9, 3)).Union(Sdf::RoundRect(82, 52, 7, 14, 2));
      ArtKit::Body(r, key.Rotated(c, 30), kGold, 3);
      break;
    }
    default: {  // a star challenge
      ArtKit::Body(r, Sdf::Star(c, 36, 16, 5).Grown(2), kGold, 3);
      break;
    }
  }
}

void Reward(Raster& r, int kind) {
  const Vector2 c{64, 64};
  // Laid down first as a backdrop for the picture. Only kind 2 gets the pink glow, though every
  // kind other than 0 and 1 draws the heart.
  ArtKit::Glow(r, c, 64, (kind == 2 ? Color::Hex(0xff6a8a) : Color::Hex(0xffe066)).WithAlpha(0.55f));
  if (kind == 0) {
    // Counts down so that the leftmost coin ends up in front. The centres are (84, 70), (62, 56)
    // and (40, 70), with the middle coin raised by 14.
    for (int i = 2; i >= 0; --i) {
      Vector2 p{40.0f + float(i) * 22, 70.0f - float(i % 2) * 14};
      ArtKit::Body(r, Sdf::Circle(p, 26), Color::Hex(0xf2a81e), 3, false);
      r.Fill(Sdf::Circle(p, 20), Paint::Vertical(p.y - 20, Color::Hex(0xffe27a), p.y + 20, Color::Hex(0xf5b52a)));
      r.Fill(Sdf::Star(p, 11, 5, 5), Color::Hex(0xfff1b0));
    }
  } else if (kind == 1) {
    ArtKit::Body(r, Sdf::Polygon({{34, 40}, {50, 28}, {64, 36}, {78, 28}, {94, 40}, {104, 60}, {90, 66}, {88, 104}, {40, 104}, {38, 66}, {24, 60}}), Color::Hex(0x3f8ee8), 3);
    r.FillOnTop(Sdf::Polygon({{50, 28}, {64, 52}, {78, 28}}), Color::Hex(0xffd2a8));
    ArtKit::Sparkle(r, {100, 26}, 12);
    ArtKit::Sparkle(r, {26, 96}, 7);
  } else {
    ArtKit::Body(r, Heart({64, 60}, 40), Color::Hex(0xf0385a), 3.5f);
    ArtKit::Sparkle(r, {98, 30}, 10);
  }
}

void Toggle(Raster& r, bool on) {
  Color c = on ? Color::Hex(0x5ac84a) : Color::Hex(0x9aa0aa);
  r.Fill(Sdf::RoundRect(4, 6, 152, 70, 35), ArtKit::OutlineOf(c));
  r.Fill(Sdf::RoundRect(8, 10, 144, 62, 31), Paint::Vertical(10, c.Scaled(0.8f), 72, c.Scaled(1.15f)));
  // The two knob positions mirror each other about the middle, x 80. With radius 29 the knob spans
  // 89 to 147 or 13 to 71, leaving 5 units to the track's inner edge at 152 or 8.
  float kx = on ? 118.0f : 42.0f;
  r.Shadow(Sdf::Circle({kx, 44}, 28), Color(0, 0, 0, 0.35f), {0, 3}, 3);
  r.Fill(Sdf::Circle({kx, 41}, 29), Color::Hex(0x5a5a66));
  r.Fill(Sdf::Circle({kx, 41}, 26), Paint::Vertical(15, Color::Hex(0xffffff), 67, Color::Hex(0xd8dce4)));
}

void Hand(Raster& r) {
  const Color skin = Color::Hex(0xfff0e0);
  // Fingers, palm and thumb are joined into one shape first, so the outline runs around the whole
  // hand and not between its parts.
  Sdf hand = Sdf::RoundRect(40, 8, 22, 70, 11).Union(Sdf::RoundRect(28, 56, 62, 56, 20)).Union(Sdf::RoundRect(62, 46, 18, 30, 9))
                 .Union(Sdf::RoundRect(78, 52, 16, 30, 8)).Union(ArtKit::Line({30, 70}, {14, 52}, 16));
  r.Shadow(hand, Color(0, 0, 0, 0.35f), {4, 5}, 5);
  ArtKit::Body(r, hand, skin, 3.5f);
}

}  // namespace

void UiArt::Register(SpriteLibrary& lib) {
  // Pictures with a border are registered at 1 pixel per unit, and most of the others at 1.5 for
  // sharper edges: a 100-unit icon is painted 150 pixels wide. Borders are given as left, bottom,
  // right, top.
  lib.Register("panel", {240, 240}, Panel, 1, SpriteBorder{60, 60, 60, 60});
  lib.Register("panel_inner", {120, 120}, PanelInner, 1, SpriteBorder{28, 28, 28, 28});
  lib.Register("ribbon", {400, 120}, [](Raster& r) { Ribbon(r, Color::Hex(0xe8443a)); }, 1, SpriteBorder{80, 30, 80, 30});
  lib.Register("field", {200, 80}, [](Raster& r) {
    r.Fill(Sdf::RoundRect(2, 2, 196, 76, 18), Color::Hex(0x9a7a5a));
    r.Fill(Sdf::RoundRect(5, 7, 190, 68, 15), Paint::Vertical(7, Color::Hex(0xf0e6d6), 75, Color::Hex(0xffffff)));
  }, 1, SpriteBorder{24, 24, 24, 24});
  const std::pair<const char*, uint32_t> colours[] = {{"green", 0x4cc63a}, {"blue", 0x3a8ee8}, {"red", 0xe8443a},
                                                      {"yellow", 0xf6b82a}, {"purple", 0x9a5ae0}, {"gray", 0x9aa0aa}};
  for (const auto& [name, rgb] : colours) {
    Color c = Color::Hex(rgb);
    // The colour is captured by value because the painter runs long after this loop's variables
    // are gone; a reference would dangle. The 300 and 120 passed to Button must match the
    // registered size.
    lib.Register(std::string("button_") + name, {300, 120}, [c](Raster& r) { Button(r, c, 300, 120, 34); }, 1, SpriteBorder{50, 50, 50, 50});
    lib.Register(std::string("button_round_") + name, {120, 120}, [c](Raster& r) { RoundButton(r, c); }, 1.5f);
  }
  for (const char* icon : {"home", "replay", "next", "play", "skip", "settings", "sound", "sound_off", "music", "music_off", "close",
                           "check", "lock", "ads", "plus", "shop", "star", "gift", "info", "back", "language"}) {
    std::string name = icon;
    // The name is copied into the painter for the same reason, and it is both the key's ending and
    // the branch Icon takes.
    lib.Register("icon_" + name, {100, 100}, [name](Raster& r) { Icon(r, name); }, 1.5f);
  }
  for (int i = 0; i < 7; ++i) lib.Register("Mission_" + std::to_string(i), {128, 128}, [i](Raster& r) { Mission(r, i); }, 1.5f);
  lib.Register("reward_coin", {128, 128}, [](Raster& r) { Reward(r, 0); }, 1.5f);
  lib.Register("reward_skin", {128, 128}, [](Raster& r) { Reward(r, 1); }, 1.5f);
  lib.Register("reward_heart", {128, 128}, [](Raster& r) { Reward(r, 2); }, 1.5f);
  lib.Register("toggle_on", {160, 80}, [](Raster& r) { Toggle(r, true); }, 1.5f);
  lib.Register("toggle_off", {160, 80}, [](Raster& r) { Toggle(r, false); }, 1.5f);
  // The rounded ends finish at x 19, inside the 22-unit side borders, so a longer slider keeps
  // round ends.
  lib.Register("slider_track", {200, 40}, [](Raster& r) {
    r.Fill(Sdf::RoundRect(2, 4, 196, 34, 17), Color::Hex(0x5a3a22));
    r.Fill(Sdf::RoundRect(6, 8, 188, 26, 13), Paint::Vertical(8, Color::Hex(0x8a6a4a), 34, Color::Hex(0xb89a7a)));
  }, 1, SpriteBorder{22, 18, 22, 18});
  lib.Register("slider_fill", {200, 40}, [](Raster& r) {
    // The same rectangle as the track's inner groove, with the same size and borders, so at equal
    // lengths the fill lies exactly in the groove. Change both together.
    r.Fill(Sdf::RoundRect(6, 8, 188, 26, 13), Paint::Vertical(8, Color::Hex(0x9af07a), 34, Color::Hex(0x4cb83a)));
    r.Fill(Sdf::RoundRect(14, 11, 172, 7, 3.5f), Color(1, 1, 1, 0.4f));
  }, 1, SpriteBorder{22, 18, 22, 18});
  lib.Register("slider_handle", {80, 80}, [](Raster& r) {
    r.Shadow(Sdf::Circle({40, 44}, 30), Color(0, 0, 0, 0.4f), {0, 2}, 4);
    ArtKit::Body(r, Sdf::Circle({40, 40}, 30), kGold, 3.5f);
  }, 1.5f);
  lib.Register("star", {100, 100}, [](Raster& r) { ArtKit::Body(r, Sdf::Star({50, 52}, 44, 20, 5).Grown(3), kGold, 3.5f); }, 1.5f);
  // Same shape and outline width as "star", so swapping one for the other does not shift the
  // picture.
  lib.Register("star_empty", {100, 100}, [](Raster& r) { ArtKit::Body(r, Sdf::Star({50, 52}, 44, 20, 5).Grown(3), Color::Hex(0x8a8478), 3.5f, false); }, 1.5f);
  lib.Register("hand", {110, 120}, Hand, 1.5f);
  // Plain white takes on whatever tint it is drawn with, which makes it usable as a solid block of
  // any colour.
  lib.Register("white", {8, 8}, [](Raster& r) { r.FillAll(kWhite); });
  // Radius 31 in a 64-unit square leaves 1 unit free around the edge for smoothing.
  lib.Register("circle", {64, 64}, [](Raster& r) { r.Fill(Sdf::Circle({32, 32}, 31), kWhite); }, 2);
}

}  // namespace plat
