/*
 * Paints the item and target pictures from signed-distance shapes and registers each painter with
 * the sprite library under a string key. A painter works back to front, since a later call covers
 * what an earlier one left: shadow and glow first where it has them, then body, then details.
 * Coordinates are absolute design units with y growing downwards, laid out for the size given at
 * registration, so a new size there does not rescale the drawing. Painters keep nothing between
 * calls; they share two constant colours and the cage helper, which is called before and after its
 * occupant.
 */
#include "platform/render/ItemArt.h"

#include <cmath>
#include <numbers>

#include "platform/render/ArtKit.h"
#include "platform/render/SpriteLibrary.h"

namespace plat {
namespace {

const Color kInk = Color::Hex(0x1d1a24);
const Color kGold = Color::Hex(0xf7c236);

void Multiplier(Raster& r) {
  ArtKit::GroundShadow(r, {60, 112}, 34, 5);
  ArtKit::Glow(r, {60, 58}, 56, Color::Hex(0xffe066, 0.55f));
  ArtKit::Body(r, Sdf::Star({60, 58}, 46, 26, 8, -90).Grown(3), Color::Hex(0xff9a2e), 3);
  ArtKit::Body(r, Sdf::Circle({60, 58}, 27), kGold, 3);
  // Both strokes are joined into one shape and painted in a single call, so neither arm of the
  // cross lies over the other.
  Sdf x = ArtKit::Line({48, 46}, {72, 70}, 8).Union(ArtKit::Line({72, 46}, {48, 70}, 8));
  ArtKit::Flat(r, x, Color::Hex(0xffffff), 2.5f);
}

void Food(Raster& r) {
  ArtKit::GroundShadow(r, {60, 112}, 34, 5);
  // A roast drumstick.
  ArtKit::Flat(r, ArtKit::Line({76, 74}, {100, 98}, 10), Color::Hex(0xf4ecd8), 3);
  ArtKit::Flat(r, Sdf::Circle({100, 94}, 8).Union(Sdf::Circle({96, 102}, 8)), Color::Hex(0xf4ecd8), 3);
  ArtKit::Body(r, Sdf::Ellipse({54, 56}, 38, 32).Rotated({54, 56}, 40), Color::Hex(0xc8662e), 3);
  // FillOnTop scales coverage by the alpha already in the raster, so the highlight has to come
  // after the meat it lies on.
  r.FillOnTop(Sdf::Ellipse({44, 44}, 14, 8).Rotated({44, 44}, 40), Color::Hex(0xffc07a, 0.6f));
  for (Vector2 p : {Vector2{62, 66}, Vector2{44, 64}, Vector2{66, 46}}) r.FillOnTop(Sdf::Circle(p, 2.5f), Color::Hex(0x8a3a1a));
}

void Crate(Raster& r) {
  const Color wood = Color::Hex(0xc08040);
  ArtKit::GroundShadow(r, {60, 112}, 44, 5);
  ArtKit::Body(r, Sdf::RoundRect(16, 24, 88, 84, 6), wood, 3);
  // The grooves at 50 and 78 split the body, which runs from y 24 to 108, into boards 26, 25 and
  // 27 units high.
  for (float y : {50.0f, 78.0f}) r.FillOnTop(Sdf::RoundRect(16, y, 88, 3, 1), wood.Scaled(0.6f));
  ArtKit::Flat(r, ArtKit::Line({22, 100}, {98, 32}, 9), wood.Scaled(0.85f), 2.5f);
  // The rails run from x 12 to 108, four units past the body on both sides, and follow the
  // diagonal brace so that they lie over any part of it that reaches them.
  ArtKit::Flat(r, Sdf::RoundRect(12, 20, 96, 10, 3), wood.Scaled(0.75f), 2.5f);
  ArtKit::Flat(r, Sdf::RoundRect(12, 102, 96, 10, 3), wood.Scaled(0.75f), 2.5f);
  // The nails sit at mid-height of the rails: 20 + 5 = 25 and 102 + 5 = 107. Move them together
  // with the rails.
  for (Vector2 p : {Vector2{20, 25}, Vector2{100, 25}, Vector2{20, 107}, Vector2{100, 107}}) r.Fill(Sdf::Circle(p, 2.5f), Color::Hex(0x5a3a1e));
}

void PowerUp(Raster& r) {
  const Color glass = Color::Hex(0x4ac8ff);
  ArtKit::GroundShadow(r, {60, 112}, 30, 5);
  ArtKit::Glow(r, {60, 72}, 52, Color::Hex(0x7ad8ff, 0.5f));
  ArtKit::Body(r, Sdf::Circle({60, 76}, 32).Union(Sdf::RoundRect(50, 26, 20, 34, 4)), glass, 3);
  r.FillOnTop(Sdf::RoundRect(20, 78, 80, 40, 0), Color::Hex(0xff4aa0, 0.85f));
  r.FillOnTop(Sdf::Ellipse({48, 64}, 8, 14), Color(1, 1, 1, 0.5f));
  ArtKit::Flat(r, Sdf::RoundRect(46, 16, 28, 14, 4), Color::Hex(0x9a6a3a), 2.5f);
  ArtKit::Sparkle(r, {86, 44}, 10);
  ArtKit::Sparkle(r, {30, 98}, 6);
  r.Fill(Sdf::Circle({66, 92}, 4), Color(1, 1, 1, 0.6f));
  r.Fill(Sdf::Circle({54, 102}, 2.5f), Color(1, 1, 1, 0.6f));
}

// Draws both states on the same base plate; `open` picks the shape of the jaws and the place and
// direction of the teeth.
void Trap(Raster& r, bool open) {
  const Color steel = Color::Hex(0x9aa3ad);
  ArtKit::GroundShadow(r, {60, 110}, 46, 6);
  ArtKit::Body(r, Sdf::Ellipse({60, 98}, 46, 12), steel.Scaled(0.7f), 3);
  ArtKit::Body(r, Sdf::Circle({60, 96}, 9), Color::Hex(0xd9a82e), 2.5f);
  for (int side = 0; side < 2; ++side) {
    float dir = side == 0 ? -1.0f : 1.0f;
    Sdf jaw;
    if (open) {
      // Open jaws are two separate arches centred at x 34 and 86; the box cuts each ring off below
      // y 98 and at the middle line x 60.
      jaw = Sdf::Ring({60 + dir * 26, 96}, 24, 7).Intersect(Sdf::RoundRect(side == 0 ? 10 : 60, 60, 50, 38, 0));
    } else {
      // Closed jaws are the left and right halves of one ring around (60, 96), so they meet at x
      // 60 as a single arch.
      jaw = Sdf::Ring({60, 96}, 36, 7).Intersect(Sdf::RoundRect(side == 0 ? 20 : 60, 50, 40, 48, 0));
    }
    ArtKit::Body(r, jaw, steel, 3);
  }
  int teeth = 5;
  for (int i = 0; i < teeth; ++i) {
    float t = (float(i) + 0.5f) / float(teeth);
    // The half step in t keeps the teeth off the ends of the arc: angles run from 1.1 pi to 1.9
    // pi, where the sine is negative, so the bases lie above y 96. The middle tooth, i = 2, has t
    // = 0.5 and sits at x 60, with y 76 when open and 66 when closed.
    float ang = float(std::numbers::pi) * (1 + t);
    Vector2 base{60 + std::cos(ang) * (open ? 44.0f : 30.0f), (open ? 96.0f : 96.0f) + std::sin(ang) * (open ? 20.0f : 30.0f)};
    // Tips point up when open and down when closed; for the middle tooth that is y 76 to 66, or 66
    // to 76.
    r.Fill(Sdf::Polygon({{base.x - 4, base.y}, {base.x, base.y + (open ? -10.0f : 10.0f)}, {base.x + 4, base.y}}), Color::Hex(0xe6ebf1));
  }
}

void Portal(Raster& r) {
  ArtKit::Glow(r, {60, 60}, 60, Color::Hex(0xb26aff, 0.55f));
  ArtKit::Body(r, Sdf::Ellipse({60, 60}, 40, 50), Color::Hex(0x6a2ab8), 3, false);
  for (int i = 0; i < 4; ++i) {
    // The rings shrink inwards with radii of about 34, 26.5, 19 and 11.6, while their centres sink
    // by 2 units a step to y 66, where the white core is drawn. The intersection keeps them within
    // the portal's ellipse.
    float k = 1.0f - float(i) * 0.22f;
    r.Fill(Sdf::Ring({60, 60 + float(i) * 2}, 34 * k, 4).Intersect(Sdf::Ellipse({60, 60}, 40, 50)),
           Color::Lerp(Color::Hex(0xd6a0ff), Color::Hex(0x60f0ff), float(i) / 3.0f).WithAlpha(0.85f));
  }
  r.Fill(Sdf::Circle({60, 66}, 8), Color::Hex(0xffffff, 0.9f));
  ArtKit::Sparkle(r, {94, 22}, 9);
  ArtKit::Sparkle(r, {22, 96}, 7);
}

// `c` colours the metal and the faint glow, `gem` the stone in the bow, so both kinds of key share
// one outline.
void Key(Raster& r, Color c, Color gem) {
  ArtKit::GroundShadow(r, {60, 112}, 30, 4);
  Sdf bow = Sdf::Circle({40, 44}, 24).Minus(Sdf::Circle({40, 44}, 10));
  Sdf shaft = Sdf::RoundRect(52, 38, 54, 13, 5);
  Sdf bit = Sdf::RoundRect(84, 48, 10, 20, 2).Union(Sdf::RoundRect(98, 48, 8, 14, 2));
  // The key is laid out flat, then turned by 40 degrees about (60, 56) and lowered by 8. The bow's
  // centre (40, 44) thereby lands near (52.4, 42), which the gem below repeats as a fixed number;
  // a change to the turn, pivot or shift means working it out again.
  Sdf key = bow.Union(shaft).Union(bit).Rotated({60, 56}, 40).Moved({0, 8});
  ArtKit::Glow(r, {60, 64}, 50, c.WithAlpha(0.35f));
  ArtKit::Body(r, key, c, 3);
  ArtKit::Body(r, Sdf::Circle({52.4f, 42}, 7), gem, 2.5f);  // the bow's centre after the turn
  ArtKit::Sparkle(r, {86, 28}, 9);
}

void Bird(Raster& r) {
  const Color yellow = Color::Hex(0xffd23a);
  // The tail comes before the body, whose left edge at x 20 covers its root.
  ArtKit::Body(r, Sdf::Polygon({{22, 62}, {4, 52}, {8, 70}}).Grown(2), Color::Hex(0xf0a020), 2.5f);
  ArtKit::Body(r, Sdf::Circle({50, 56}, 30), yellow, 3);
  r.FillOnTop(Sdf::Ellipse({56, 72}, 20, 12), Color::Hex(0xfff2b0));
  ArtKit::Body(r, Sdf::Ellipse({40, 62}, 14, 10).Rotated({40, 62}, -20), Color::Hex(0xf0b020), 2.5f);
  ArtKit::Flat(r, Sdf::Polygon({{76, 52}, {94, 58}, {76, 64}}), Color::Hex(0xff8a2a), 2.5f);
  ArtKit::Eye(r, {64, 48}, 7, {0.3f, 0});
  r.Fill(Sdf::Ellipse({66, 64}, 5, 3), Color::Hex(0xff8a8a, 0.6f));
  ArtKit::Flat(r, Sdf::Polygon({{44, 28}, {50, 14}, {56, 28}}), yellow, 2);
}

// Called twice around an occupant: first with `front` false for the ground shadow, then with true
// for the bars, dome and base that must cover it. `size` has to match the registered size, since
// the raster's own is not read.
void CageBars(Raster& r, Vector2 size, bool front) {
  const Color metal = Color::Hex(0xd9a82e);
  float w = size.x, h = size.y;
  if (!front) {
    ArtKit::GroundShadow(r, {w / 2, h - 6}, w * 0.42f, 6);
    return;
  }
  for (int i = 0; i <= 6; ++i) {
    float x = 14 + (w - 28) * float(i) / 6.0f;
    // Bar tops follow the dome: at height 160 the middle bar starts at 44.8 and the outer two 15
    // units lower. The feet at h - 18 end inside the base, which is painted later and hides them.
    float top = h * 0.28f + std::fabs(float(i) - 3) * 5;
    ArtKit::Flat(r, ArtKit::Line({x, top}, {x, h - 18}, 4.5f), metal, 2);
  }
  // The inner ellipse is centred lower than the outer one and reaches further down (78.4 against
  // 76.8 at height 160), so the difference is a cap open at the bottom, not a closed ring.
  ArtKit::Body(r, Sdf::Ellipse({w / 2, h * 0.28f}, w / 2 - 10, h * 0.2f).Minus(Sdf::Ellipse({w / 2, h * 0.32f}, w / 2 - 18, h * 0.17f)), metal, 2.5f);
  ArtKit::Body(r, Sdf::RoundRect(8, h - 22, w - 16, 14, 5), metal.Scaled(0.85f), 3);
  ArtKit::Flat(r, Sdf::Ring({w / 2, h * 0.06f + 4}, 8, 4), metal, 2);
}

// Repeats the shapes of Bird shifted by (20, 40), without the cheek and crest. The numbers are
// copied, so a change to Bird has to be made here too.
void CagedBird(Raster& r) {
  CageBars(r, {140, 160}, false);
  Sdf body = Sdf::Circle({70, 96}, 30);
  ArtKit::Body(r, Sdf::Polygon({{42, 102}, {24, 92}, {28, 110}}).Grown(2), Color::Hex(0xf0a020), 2.5f);
  ArtKit::Body(r, body, Color::Hex(0xffd23a), 3);
  r.FillOnTop(Sdf::Ellipse({76, 112}, 20, 12), Color::Hex(0xfff2b0));
  ArtKit::Body(r, Sdf::Ellipse({60, 102}, 14, 10).Rotated({60, 102}, -20), Color::Hex(0xf0b020), 2.5f);
  ArtKit::Flat(r, Sdf::Polygon({{96, 92}, {114, 98}, {96, 104}}), Color::Hex(0xff8a2a), 2.5f);
  ArtKit::Eye(r, {84, 88}, 7, {0.3f, 0});
  CageBars(r, {140, 160}, true);
}

void Chest(Raster& r) {
  const Color wood = Color::Hex(0xb0652a);
  ArtKit::GroundShadow(r, {70, 128}, 56, 6);
  ArtKit::Glow(r, {70, 56}, 60, Color::Hex(0xffe066, 0.5f));
  ArtKit::Body(r, Sdf::RoundRect(16, 66, 108, 58, 6), wood, 3);
  // The lid reaches down to y 70, past the top of the box at 66; the gold band painted later over
  // y 66 to 74 covers the joint.
  ArtKit::Body(r, Sdf::RoundRect(16, 30, 108, 42, 20).Intersect(Sdf::RoundRect(16, 30, 108, 40, 0)), wood.Scaled(1.1f), 3);
  for (float x : {30.0f, 102.0f}) ArtKit::Flat(r, Sdf::RoundRect(x, 30, 9, 94, 2), kGold, 2);
  ArtKit::Flat(r, Sdf::RoundRect(16, 66, 108, 8, 2), kGold, 2);
  ArtKit::Body(r, Sdf::RoundRect(60, 60, 20, 24, 4), kGold, 2.5f);
  r.Fill(Sdf::Circle({70, 70}, 3).Union(Sdf::RoundRect(68.5f, 70, 3, 8, 1)), kInk);
  ArtKit::Sparkle(r, {112, 26}, 10);
  ArtKit::Sparkle(r, {24, 40}, 6);
}

void Trophy(Raster& r) {
  ArtKit::GroundShadow(r, {70, 130}, 40, 6);
  ArtKit::Glow(r, {70, 56}, 64, Color::Hex(0xffe066, 0.5f));
  // The handles are whole rings painted first, so that the cup, from x 32 to 108, hides their
  // inner halves.
  ArtKit::Body(r, Sdf::Ring({30, 50}, 16, 7).Union(Sdf::Ring({110, 50}, 16, 7)), kGold, 2.5f);
  // The box cuts the ellipse off above y 30. Uncut it would rise to y -4, above the rim and out of
  // the picture.
  ArtKit::Body(r, Sdf::RoundRect(32, 22, 76, 16, 4).Union(Sdf::Ellipse({70, 40}, 38, 44).Intersect(Sdf::RoundRect(30, 30, 80, 60, 0))), kGold, 3);
  ArtKit::Body(r, Sdf::RoundRect(62, 84, 16, 20, 3), kGold.Scaled(0.85f), 3);
  ArtKit::Body(r, Sdf::RoundRect(40, 102, 60, 22, 5), Color::Hex(0x7a4a2a), 3);
  ArtKit::Flat(r, Sdf::RoundRect(54, 108, 32, 10, 2), kGold, 1.5f);
  r.FillOnTop(Sdf::Star({70, 54}, 14, 6, 5), Color::Hex(0xfff3a0));
  ArtKit::Sparkle(r, {116, 20}, 10);
}

// Ears go before the head, which covers their lower ends, and the padlock goes after the front
// bars so that it hangs outside the cage.
void CagedFriend(Raster& r) {
  CageBars(r, {140, 160}, false);
  const Color fur = Color::Hex(0xf7a8c8);
  ArtKit::Body(r, Sdf::Ellipse({56, 56}, 9, 24).Rotated({56, 56}, -12), fur, 3);
  ArtKit::Body(r, Sdf::Ellipse({84, 56}, 9, 24).Rotated({84, 56}, 12), fur, 3);
  ArtKit::Body(r, Sdf::Circle({70, 104}, 34), fur, 3);
  r.FillOnTop(Sdf::Ellipse({70, 120}, 20, 12), Color::Hex(0xffe0ec));
  ArtKit::Eye(r, {58, 96}, 7, {0.1f, 0.25f});
  ArtKit::Eye(r, {82, 96}, 7, {0.1f, 0.25f});
  r.Fill(Sdf::Ellipse({70, 108}, 4, 3), Color::Hex(0xd0406a));
  CageBars(r, {140, 160}, true);
  // The box ending at y 118 keeps the upper half of the ring as the shackle, standing on the
  // lock's top edge.
  ArtKit::Body(r, Sdf::RoundRect(56, 118, 28, 24, 5).Union(Sdf::Ring({70, 118}, 9, 5).Intersect(Sdf::RoundRect(56, 100, 28, 18, 0))), Color::Hex(0x9aa3ad), 2.5f);
  r.Fill(Sdf::Circle({70, 128}, 3).Union(Sdf::RoundRect(68.5f, 128, 3, 8, 1)), kInk);
}

void Coin(Raster& r) {
  ArtKit::Body(r, Sdf::Circle({40, 40}, 34), Color::Hex(0xf2a81e), 3, false);
  r.Fill(Sdf::Circle({40, 40}, 27), Paint::Vertical(12, Color::Hex(0xffe27a), 68, Color::Hex(0xf5b52a)));
  r.Fill(Sdf::Ring({40, 40}, 27, 2.5f), Color::Hex(0xd98a12));
  // The darker star is slightly larger and 2 units lower than the light one painted over it, so a
  // dark edge shows beneath and the star looks raised.
  r.Fill(Sdf::Star({40, 41}, 15, 7, 5), Color::Hex(0xd98a12));
  r.Fill(Sdf::Star({40, 39}, 14, 6.5f, 5), Color::Hex(0xfff1b0));
  r.FillOnTop(Sdf::Ellipse({30, 22}, 12, 6).Rotated({30, 22}, -30), Color(1, 1, 1, 0.45f));
}

}  // namespace

void ItemArt::Register(SpriteLibrary& lib) {
  lib.Register("m_0", {120, 120}, Multiplier, 1.5f);
  lib.Register("ob_0", {120, 120}, Food, 1.5f);
  lib.Register("ob_1", {120, 120}, Crate, 1.5f);
  lib.Register("ob_2", {120, 120}, PowerUp, 1.5f);
  // Painters with extra parameters are wrapped in lambdas that fix them, leaving the single Raster
  // argument that the plain painters also have.
  lib.Register("ob_3", {120, 120}, [](Raster& r) { Trap(r, true); }, 1.5f);
  lib.Register("trap_closed", {120, 120}, [](Raster& r) { Trap(r, false); }, 1.5f);
  lib.Register("ob_4", {120, 120}, Portal, 1.5f);
  lib.Register("ob_5", {120, 120}, [](Raster& r) { Key(r, kGold, Color::Hex(0xe8334a)); }, 1.5f);
  lib.Register("ob_6", {120, 120}, [](Raster& r) { Key(r, Color::Hex(0x8ad0ff), Color::Hex(0x3a6aff)); }, 1.5f);
  lib.Register("tg_0", {140, 160}, CagedBird, 1.5f);
  lib.Register("tg_1", {140, 140}, Chest, 1.5f);
  lib.Register("tg_2", {140, 140}, Trophy, 1.5f);
  lib.Register("tg_3", {140, 160}, CagedFriend, 1.5f);
  lib.Register("bird", {100, 100}, Bird, 1.5f);
  // The front pass alone: bars, dome and base, with neither occupant nor ground shadow.
  lib.Register("cage", {140, 160}, [](Raster& r) { CageBars(r, {140, 160}, true); }, 1.5f);
  lib.Register("coin", {80, 80}, Coin, 1.5f);
  // Second names for drawings registered above; "trap" leads to the open one.
  lib.Alias("food", "ob_0");
  lib.Alias("trap", "ob_3");
  lib.Alias("teleport", "ob_4");
  lib.Alias("key_cage", "ob_5");
  lib.Alias("key_floor", "ob_6");
  lib.Alias("multiplier", "m_0");
}

}  // namespace plat
