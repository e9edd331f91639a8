/*
 * Draws the hero as layered shapes and registers one sprite per configured skin. Register reads
 * the skin list, LookFor turns each name and id into a Look of colours, headgear and gear, and a
 * painter holding that Look calls PaintHero. PaintHero lays the figure down from back to front and
 * calls Headgear and Weapon at set points, since what is painted later covers what is already
 * there. Coordinates are fixed for the 180 by 200 size given at registration, with y growing
 * downwards.
 */
#include "platform/render/HeroArt.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "platform/render/ArtKit.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/system/Resources.h"

namespace plat {
namespace {

using Hat = HeroArt::Hat;
using Gear = HeroArt::Gear;

// Everything that differs between two skins; the pose is shared. A cape with alpha 0 means no
// cape, and accent colours small parts such as plumes, bands, horns and some of the gear.
struct Look {
  Color skin, shirt, pants, boots, cape, hat, accent;
  Hat headgear;
  Gear gear;
};

const Color kSkin = Color::Hex(0xffd2a8);

// An exact name match wins and the id is then ignored; the id only matters for names the table
// lacks, including an empty one.
Look LookFor(const std::string& name, int id) {
  struct Named {
    const char* name;
    Look look;
  };
  // The order matters as well as the names: unknown skins pick entries by index modulo the table
  // size, so inserting, removing or moving a row changes their looks.
  static const std::vector<Named> table = {
      {"skin_default", {kSkin, Color::Hex(0x3f8ee8), Color::Hex(0x3c4a7a), Color::Hex(0x6b3f22), Color(0, 0, 0, 0), Color::Hex(0x7a4a25), Color::Hex(0xffd34d), Hat::Hair, Gear::Sword}},
      {"skin_knight", {kSkin, Color::Hex(0xb9c3cf), Color::Hex(0x5b6473), Color::Hex(0x4a505c), Color::Hex(0xc8303a), Color::Hex(0xc9d2dc), Color::Hex(0xe23a3a), Hat::Helmet, Gear::Sword}},
      {"skin_ninja", {kSkin, Color::Hex(0x2c2f3a), Color::Hex(0x23252e), Color::Hex(0x1a1b22), Color(0, 0, 0, 0), Color::Hex(0x2c2f3a), Color::Hex(0xe8333f), Hat::Hood, Gear::Shuriken}},
      {"skin_pirate", {kSkin, Color::Hex(0xf2f0ea), Color::Hex(0x7a2d2d), Color::Hex(0x3a2416), Color(0, 0, 0, 0), Color::Hex(0x262630), Color::Hex(0xf2c94c), Hat::Tricorn, Gear::Cutlass}},
      {"skin_wizard", {kSkin, Color::Hex(0x6a3fc8), Color::Hex(0x4a2b8c), Color::Hex(0x3a2270), Color::Hex(0x4a2b8c), Color::Hex(0x5b34b0), Color::Hex(0xffd84a), Hat::WizardHat, Gear::Staff}},
      {"skin_viking", {kSkin, Color::Hex(0x9b5a2c), Color::Hex(0x5a4632), Color::Hex(0x3d2b1c), Color::Hex(0x6e7b3a), Color::Hex(0x9aa3ad), Color::Hex(0xf4eedd), Hat::HornHelmet, Gear::Axe}},
      {"skin_samurai", {kSkin, Color::Hex(0xc4313b), Color::Hex(0x2b2b38), Color::Hex(0x1e1e27), Color(0, 0, 0, 0), Color::Hex(0x2d2d3a), Color::Hex(0xe8b93a), Hat::Kabuto, Gear::Katana}},
      {"skin_robot", {Color::Hex(0xaeb9c6), Color::Hex(0x7d8b9b), Color::Hex(0x5c6877), Color::Hex(0x434c58), Color(0, 0, 0, 0), Color::Hex(0xaeb9c6), Color::Hex(0x40e0ff), Hat::RobotHead, Gear::Wrench}},
      {"skin_astronaut", {kSkin, Color::Hex(0xf3f5f8), Color::Hex(0xdfe4ea), Color::Hex(0x8a96a6), Color(0, 0, 0, 0), Color::Hex(0xf3f5f8), Color::Hex(0xff8a3d), Hat::SpaceHelmet, Gear::Flag}},
      {"skin_cowboy", {kSkin, Color::Hex(0xd9823b), Color::Hex(0x3c5a8a), Color::Hex(0x6b3f22), Color(0, 0, 0, 0), Color::Hex(0x8a5a2e), Color::Hex(0xe84a3a), Hat::CowboyHat, Gear::Lasso}},
      {"skin_zombie", {Color::Hex(0x9cc47a), Color::Hex(0x6f7f5a), Color::Hex(0x4f4a6a), Color::Hex(0x3d3a2e), Color(0, 0, 0, 0), Color::Hex(0x3d3f2e), Color::Hex(0xd24a4a), Hat::Messy, Gear::Bone}},
      {"skin_king", {kSkin, Color::Hex(0xb32d4a), Color::Hex(0x5a2a6a), Color::Hex(0x3b1e2a), Color::Hex(0xc8283f), Color::Hex(0xffc83a), Color::Hex(0x3ad0ff), Hat::Crown, Gear::Scepter}},
      {"skin_archer", {kSkin, Color::Hex(0x3f9a4a), Color::Hex(0x6b4a2a), Color::Hex(0x4a3220), Color::Hex(0x2f7a3a), Color::Hex(0x2f8a3e), Color::Hex(0xf2f2f2), Hat::ArcherHood, Gear::Bow}},
      {"skin_monk", {kSkin, Color::Hex(0xf28a1e), Color::Hex(0xd9701a), Color::Hex(0x8a4a1e), Color(0, 0, 0, 0), Color::Hex(0xf28a1e), Color::Hex(0x7a3a1a), Hat::Bald, Gear::Beads}},
  };
  for (const auto& n : table)
    if (name == n.name) return n.look;
  // Another skin: a look mixed from its number, so each id still looks different.
  const Look& a = table[size_t(id) % table.size()].look;
  // With 14 entries, id 20 takes entry 6 (samurai) as its base, and 20 * 7 + 3 = 143 gives entry 3
  // (pirate) for the shirt and gear.
  const Look& b = table[size_t(id * 7 + 3) % table.size()].look;
  Look l = a;
  l.shirt = b.shirt;
  // A transparent cape in the second look would leave the mix without one, so the first look's
  // accent colour stands in. Id 20 gets a cape in the samurai's accent because the pirate has
  // none.
  l.cape = b.cape.a > 0 ? b.cape : a.accent;
  l.gear = b.gear;
  return l;
}

// Most gear is placed around the front hand at {140, 142}, in canvas coordinates, and is painted
// before that hand so the fist closes over the grip. Moving the hand in PaintHero means moving
// these shapes too.
void Weapon(Raster& r, Gear g, Color accent) {
  const Color steel = Color::Hex(0xdfe6ee), wood = Color::Hex(0x8a5a2e), gold = Color::Hex(0xf2c94c);
  switch (g) {
    case Gear::None:
      break;
    case Gear::Sword:
    case Gear::Cutlass:
    case Gear::Katana: {
      // The blade's foot stays at y 140 and the length moves its tip: y 66 for the katana, y 78
      // for the sword. The cutlass has its own outline and ignores this length.
      float len = g == Gear::Katana ? 74 : 62;
      Sdf blade = g == Gear::Cutlass ? Sdf::Polygon({{140, 138}, {146, 136}, {156, 86}, {150, 72}, {142, 90}})
                                     : Sdf::RoundRect(139, 140 - len, 9, len, 3);
      ArtKit::Body(r, blade, steel, 2.5f);
      ArtKit::Flat(r, Sdf::RoundRect(128, 136, 31, 7, 3), g == Gear::Katana ? accent : gold, 2);
      ArtKit::Flat(r, Sdf::RoundRect(139, 142, 9, 16, 3), g == Gear::Katana ? Color::Hex(0x2a2a36) : wood, 2);
      break;
    }
    case Gear::Shuriken:
      ArtKit::Body(r, Sdf::Star({146, 124}, 18, 6, 4, -45), steel, 2.5f);
      r.Fill(Sdf::Circle({146, 124}, 3.5f), Color::Hex(0x2c2f3a));
      break;
    case Gear::Staff:
      ArtKit::Flat(r, ArtKit::Line({146, 176}, {146, 76}, 7), wood, 2.5f);
      ArtKit::Glow(r, {146, 68}, 24, accent.WithAlpha(0.7f));
      ArtKit::Body(r, Sdf::Circle({146, 68}, 11), Color::Hex(0x6fe3ff), 2.5f);
      ArtKit::Sparkle(r, {156, 56}, 8);
      break;
    case Gear::Axe:
      ArtKit::Flat(r, ArtKit::Line({144, 170}, {144, 84}, 7), wood, 2.5f);
      ArtKit::Body(r, Sdf::Polygon({{146, 88}, {166, 76}, {172, 100}, {166, 122}, {146, 110}}), steel, 2.5f);
      break;
    case Gear::Wrench:
      ArtKit::Flat(r, ArtKit::Line({142, 160}, {150, 100}, 9), Color::Hex(0x9aa6b4), 2.5f);
      // The notch spans x 147 to 155 and runs from above the circle down to its centre at y 94,
      // which leaves a jaw open at the top.
      ArtKit::Flat(r, Sdf::Circle({151, 94}, 11).Minus(Sdf::RoundRect(147, 80, 8, 14, 2)), Color::Hex(0x9aa6b4), 2.5f);
      break;
    case Gear::Flag:
      ArtKit::Flat(r, ArtKit::Line({144, 172}, {144, 70}, 5), Color::Hex(0xc8ced6), 2);
      ArtKit::Body(r, Sdf::Polygon({{146, 72}, {176, 82}, {146, 96}}), accent, 2.5f);
      break;
    case Gear::Lasso:
      ArtKit::Flat(r, Sdf::Ring({150, 118}, 14, 5), Color::Hex(0xc89a5a), 2);
      ArtKit::Flat(r, ArtKit::Line({140, 138}, {146, 130}, 5), Color::Hex(0xc89a5a), 2);
      break;
    case Gear::Bone:
      ArtKit::Flat(r, ArtKit::Line({140, 146}, {152, 100}, 8), Color::Hex(0xf1ead8), 2.5f);
      for (Vector2 p : {Vector2{136, 148}, Vector2{145, 150}, Vector2{148, 96}, Vector2{157, 101}})
        ArtKit::Flat(r, Sdf::Circle(p, 6), Color::Hex(0xf1ead8), 2.5f);
      break;
    case Gear::Scepter:
      ArtKit::Flat(r, ArtKit::Line({145, 170}, {145, 88}, 6), gold, 2.5f);
      ArtKit::Body(r, Sdf::Circle({145, 80}, 11), accent, 2.5f);
      ArtKit::Sparkle(r, {141, 76}, 5);
      break;
    case Gear::Bow:
      // Clipping away everything left of x 140 turns the full ring into the bow's right-hand arc.
      ArtKit::Flat(r, Sdf::Ring({130, 122}, 34, 6).Intersect(Sdf::RoundRect(140, 80, 40, 86, 0)), wood, 2.5f);
      // The string ends on the ring: x 146 is 16 right of its centre, and a radius of 34 then
      // gives 30 up and down from y 122, so y 92 and 152. Change the ring and these ends must
      // follow.
      r.Fill(ArtKit::Line({146, 92}, {146, 152}, 1.5f), Color::Hex(0xf2f2f2));
      break;
    case Gear::Beads:
      // Nine beads make eight gaps, hence the division by 8, which lets t run from 0 to 1
      // inclusive. These hang across the chest, not from the hand.
      for (int i = 0; i < 9; ++i) {
        float t = float(i) / 8.0f;
        // A parabola gives the sag: y is 114 at both ends, where 2t - 1 is -1 or 1, and 128 at the
        // middle bead, where it is 0.
        Vector2 p{62 + 36 * t, 114 + 14 * (1 - (2 * t - 1) * (2 * t - 1))};
        ArtKit::Flat(r, Sdf::Circle(p, 4), accent, 1.5f);
      }
      break;
  }
}

// Shapes are placed relative to the head centre h and radius hr, so h.y - hr is the crown of the
// head (y 34 for the values PaintHero passes). This runs after the face is painted, so each shape
// has to stop above the eyes or leave an opening for them.
void Headgear(Raster& r, const Look& l, Vector2 h, float hr) {
  const Color gold = Color::Hex(0xf2c94c);
  switch (l.headgear) {
    case Hat::Hair:
      // The clipping box cuts the disc off at about y 61, so the hair ends above the eyes, which
      // are centred at y 78.
      ArtKit::Body(r, Sdf::Circle(h, hr).Intersect(Sdf::RoundRect(h.x - hr, h.y - hr - 2, hr * 2, hr * 0.72f, 0))
                          .Union(Sdf::Polygon({{h.x - 8, h.y - hr + 2}, {h.x + 6, h.y - hr - 12}, {h.x + 10, h.y - hr + 4}})),
                   l.hat, 3);
      break;
    case Hat::Helmet: {
      // Slightly wider than the head so that no skin shows around it, and cut at y 72 to keep the
      // face visible.
      Sdf dome = Sdf::Circle(h, hr + 3).Intersect(Sdf::RoundRect(h.x - hr - 4, h.y - hr - 4, hr * 2 + 8, hr * 1.05f, 0));
      ArtKit::Body(r, dome, l.hat, 3);
      ArtKit::Flat(r, Sdf::RoundRect(h.x - 4, h.y - hr - 2, 8, hr * 1.05f, 3), l.hat.Scaled(0.85f), 2);
      ArtKit::Body(r, Sdf::Ellipse({h.x, h.y - hr - 10}, 9, 14).Moved({-4, 0}), l.accent, 2.5f);
      break;
    }
    case Hat::Hood: {
      // The slot runs from x 46 to 114 and y 70 to 88. Both eyes, at y 78, show through it, while
      // the smile centred at y 92 is covered.
      Sdf hood = Sdf::Circle(h, hr + 4).Minus(Sdf::RoundRect(h.x - hr + 6, h.y - 4, hr * 2 - 12, 18, 8));
      ArtKit::Body(r, hood, l.hat, 3);
      ArtKit::Flat(r, Sdf::RoundRect(h.x - hr - 4, h.y - 18, hr * 2 + 8, 8, 3), l.accent, 2);
      ArtKit::Flat(r, Sdf::Polygon({{h.x + hr, h.y - 16}, {h.x + hr + 22, h.y - 8}, {h.x + hr + 18, h.y - 2}, {h.x + hr, h.y - 10}}), l.accent, 2);
      break;
    }
    case Hat::Tricorn:
      ArtKit::Body(r, Sdf::Ellipse({h.x, h.y - hr + 6}, hr + 16, 10), l.hat, 3);
      ArtKit::Body(r, Sdf::Polygon({{h.x - hr + 4, h.y - hr + 4}, {h.x, h.y - hr - 28}, {h.x + hr - 4, h.y - hr + 4}}).Grown(4), l.hat, 3);
      r.Fill(Sdf::Circle({h.x, h.y - hr - 8}, 6), Color::Hex(0xf4f1e8));
      r.Fill(Sdf::Circle({h.x - 2, h.y - hr - 9}, 1.5f).Union(Sdf::Circle({h.x + 2, h.y - hr - 9}, 1.5f)), Color::Hex(0x262630));
      ArtKit::Flat(r, Sdf::RoundRect(h.x - hr - 10, h.y - hr + 2, (hr + 10) * 2, 5, 2), l.accent, 1.5f);
      break;
    case Hat::WizardHat:
      ArtKit::Body(r, Sdf::Polygon({{h.x - hr + 2, h.y - hr + 12}, {h.x + 14, h.y - hr - 58}, {h.x + hr - 2, h.y - hr + 12}}).Grown(2), l.hat, 3);
      // The brim goes on after the cone because it hides the cone's flat base at the same height.
      ArtKit::Body(r, Sdf::Ellipse({h.x, h.y - hr + 12}, hr + 14, 9), l.hat.Scaled(0.9f), 3);
      ArtKit::Sparkle(r, {h.x - 4, h.y - hr - 10}, 7, l.accent);
      ArtKit::Sparkle(r, {h.x + 10, h.y - hr - 32}, 5, l.accent);
      break;
    case Hat::HornHelmet: {
      Sdf dome = Sdf::Circle(h, hr + 3).Intersect(Sdf::RoundRect(h.x - hr - 4, h.y - hr - 4, hr * 2 + 8, hr * 0.85f, 0));
      // The horns are painted before the dome so that it covers their inner ends and they seem to
      // grow out from under it.
      ArtKit::Body(r, Sdf::Polygon({{h.x - hr + 4, h.y - hr + 16}, {h.x - hr - 18, h.y - hr - 18}, {h.x - hr + 14, h.y - hr + 4}}), l.accent, 2.5f);
      ArtKit::Body(r, Sdf::Polygon({{h.x + hr - 4, h.y - hr + 16}, {h.x + hr + 18, h.y - hr - 18}, {h.x + hr - 14, h.y - hr + 4}}), l.accent, 2.5f);
      ArtKit::Body(r, dome, l.hat, 3);
      ArtKit::Flat(r, Sdf::RoundRect(h.x - hr - 4, h.y - hr * 0.3f - 6, hr * 2 + 8, 8, 3), gold, 2);
      break;
    }
    case Hat::Kabuto:
      ArtKit::Body(r, Sdf::Circle(h, hr + 3).Intersect(Sdf::RoundRect(h.x - hr - 4, h.y - hr - 4, hr * 2 + 8, hr * 0.8f, 0)), l.hat, 3);
      ArtKit::Body(r, Sdf::Polygon({{h.x - hr - 12, h.y - hr * 0.25f}, {h.x - hr + 4, h.y - hr * 0.55f}, {h.x + hr - 4, h.y - hr * 0.55f}, {h.x + hr + 12, h.y - hr * 0.25f}, {h.x + hr, h.y - hr * 0.1f}, {h.x - hr, h.y - hr * 0.1f}}), l.hat.Scaled(1.2f), 3);
      ArtKit::Body(r, Sdf::Polygon({{h.x - 4, h.y - hr + 2}, {h.x - 26, h.y - hr - 26}, {h.x - 14, h.y - hr - 28}, {h.x, h.y - hr - 6}, {h.x + 14, h.y - hr - 28}, {h.x + 26, h.y - hr - 26}, {h.x + 4, h.y - hr + 2}}), l.accent, 2.5f);
      break;
    case Hat::RobotHead:
      ArtKit::Flat(r, ArtKit::Line({h.x, h.y - hr}, {h.x, h.y - hr - 20}, 4), Color::Hex(0x7d8b9b), 2);
      ArtKit::Glow(r, {h.x, h.y - hr - 22}, 12, l.accent.WithAlpha(0.7f));
      ArtKit::Body(r, Sdf::Circle({h.x, h.y - hr - 22}, 6), Color::Hex(0xff5a5a), 2);
      break;
    case Hat::SpaceHelmet:
      break;  // drawn over the face, below
    case Hat::CowboyHat:
      ArtKit::Body(r, Sdf::Ellipse({h.x, h.y - hr + 8}, hr + 24, 9), l.hat, 3);
      ArtKit::Body(r, Sdf::RoundRect(h.x - hr + 8, h.y - hr - 24, hr * 2 - 16, 34, 12), l.hat, 3);
      ArtKit::Flat(r, Sdf::RoundRect(h.x - hr + 8, h.y - hr, hr * 2 - 16, 6, 2), l.accent, 1.5f);
      break;
    case Hat::Messy:
      for (int i = 0; i < 5; ++i) {
        // Spreads five tufts evenly from x 50 to 110, 15 apart, for a head at x 80 with radius 40.
        // Odd tufts reach 6 higher, which makes the outline ragged.
        float x = h.x - hr + 10 + float(i) * (hr * 2 - 20) / 4;
        ArtKit::Flat(r, Sdf::Polygon({{x - 9, h.y - hr + 14}, {x + 2, h.y - hr - 10 - float(i % 2) * 6}, {x + 9, h.y - hr + 14}}), l.hat, 2.5f);
      }
      break;
    case Hat::Crown:
      ArtKit::Body(r, Sdf::Polygon({{h.x - 26, h.y - hr + 10}, {h.x - 30, h.y - hr - 22}, {h.x - 14, h.y - hr - 6}, {h.x, h.y - hr - 28}, {h.x + 14, h.y - hr - 6}, {h.x + 30, h.y - hr - 22}, {h.x + 26, h.y - hr + 10}}), l.hat, 3);
      // The exact float comparison works because dx comes straight from the literals in the loop;
      // only the middle jewel is red.
      for (float dx : {-16.0f, 0.0f, 16.0f}) ArtKit::Body(r, Sdf::Circle({h.x + dx, h.y - hr + 2}, 4.5f), dx == 0 ? Color::Hex(0xe8334a) : l.accent, 1.5f);
      break;
    case Hat::ArcherHood: {
      // The opening is a smaller circle shifted down by 10. It reaches y 120, past the hood's edge
      // at y 118, so the hood is open at the chin and thickest above the forehead.
      Sdf hood = Sdf::Circle(h, hr + 4).Minus(Sdf::Circle({h.x + 2, h.y + 10}, hr - 4));
      ArtKit::Body(r, hood.Union(Sdf::Polygon({{h.x - 10, h.y - hr - 2}, {h.x - 30, h.y - hr - 20}, {h.x - 2, h.y - hr - 6}})), l.hat, 3);
      ArtKit::Flat(r, Sdf::Polygon({{h.x + 12, h.y - hr}, {h.x + 40, h.y - hr - 30}, {h.x + 20, h.y - hr + 2}}), Color::Hex(0xe8403a), 2);
      break;
    }
    case Hat::Bald:
      r.FillOnTop(Sdf::Ellipse({h.x - 10, h.y - hr + 12}, 12, 6), Color(1, 1, 1, 0.35f));
      r.Fill(Sdf::Circle({h.x - 6, h.y - hr + 22}, 2).Union(Sdf::Circle({h.x + 6, h.y - hr + 22}, 2)), l.accent);
      break;
  }
}

// The order of the calls is the depth order: cape, legs, back arm, body, head, face, headgear,
// gear, front arm. Moving a step changes what covers what.
void PaintHero(Raster& r, const Look& l) {
  const Vector2 head{80, 74};
  const float hr = 40;
  ArtKit::GroundShadow(r, {80, 190}, 44, 8);
  if (l.cape.a > 0)
    ArtKit::Body(r, Sdf::Polygon({{52, 110}, {108, 110}, {124, 178}, {80, 172}, {36, 178}}), l.cape, 3, false);
  // Legs and boots.
  for (float x : {66.0f, 94.0f}) {
    // The trousers end at y 176 and the boots start at y 170, so the boot overlaps the leg and
    // hides its lower edge.
    ArtKit::Body(r, Sdf::RoundRect(x - 9, 148, 18, 28, 6), l.pants, 3, false);
    ArtKit::Body(r, Sdf::RoundRect(x - 12, 170, 24, 14, 6), l.boots, 3);
  }
  // Arms behind the body, then the body.
  ArtKit::Body(r, ArtKit::Line({52, 120}, {36, 146}, 15), l.shirt, 3, false);
  // Covers the shoulder end of the back arm and the tops of the legs, which start at y 148 while
  // the body reaches y 158.
  ArtKit::Body(r, Sdf::RoundRect(50, 104, 60, 54, 18), l.shirt, 3);
  ArtKit::Flat(r, Sdf::RoundRect(50, 140, 60, 8, 2), l.pants.Scaled(0.7f), 2);
  // The buckle stands out one unit above and below the belt, so it must come after it.
  ArtKit::Flat(r, Sdf::RoundRect(74, 139, 12, 10, 2), Color::Hex(0xf2c94c), 1.5f);
  ArtKit::Body(r, Sdf::Circle({34, 150}, 8), l.skin, 2.5f, false);
  // Head and face.
  if (l.headgear == Hat::RobotHead) {
    // The robot has a boxed head with a visor instead of the shared face, so no eyes, cheeks or
    // smile are painted for it.
    ArtKit::Body(r, Sdf::RoundRect(head.x - hr, head.y - hr + 4, hr * 2, hr * 1.8f, 16), l.skin, 3);
    r.Fill(Sdf::RoundRect(head.x - 26, head.y - 8, 52, 22, 10), Color::Hex(0x1e2a38));
    for (float dx : {-12.0f, 12.0f}) {
      ArtKit::Glow(r, {head.x + dx, head.y + 3}, 11, l.accent.WithAlpha(0.8f));
      r.Fill(Sdf::Circle({head.x + dx, head.y + 3}, 5), Color::Hex(0xe8fbff));
    }
  } else {
    // The back of the hood, 4 wider than the head, goes down before the skin; Headgear later adds
    // the front with its opening. Between them the face appears to sit inside the hood.
    if (l.headgear == Hat::Hood || l.headgear == Hat::ArcherHood) ArtKit::Body(r, Sdf::Circle(head, hr + 4), l.hat, 3);
    ArtKit::Body(r, Sdf::Circle(head, hr), l.skin, 3);
    r.Fill(Sdf::Ellipse({head.x - 24, head.y + 16}, 7, 4.5f), Color::Hex(0xff8a8a, 0.45f));
    r.Fill(Sdf::Ellipse({head.x + 24, head.y + 16}, 7, 4.5f), Color::Hex(0xff8a8a, 0.45f));
    ArtKit::Eye(r, {head.x - 14, head.y + 4}, 7.5f);
    ArtKit::Eye(r, {head.x + 14, head.y + 4}, 7.5f);
    if (l.headgear == Hat::Tricorn) {  // eye patch
      // The strap comes first so that the patch lies over it. The patch has radius 9.5 against the
      // eye's 7.5 and hides the eye already painted there.
      r.Fill(ArtKit::Line({head.x - 36, head.y - 14}, {head.x + 30, head.y + 6}, 3), Color::Hex(0x262630));
      r.Fill(Sdf::Circle({head.x + 14, head.y + 4}, 9.5f), Color::Hex(0x262630));
    }
    if (l.headgear == Hat::Messy) {  // stitches
      r.Fill(ArtKit::Line({head.x - 30, head.y - 12}, {head.x - 14, head.y - 18}, 2), Color::Hex(0x3d3a2e));
      for (float t : {0.25f, 0.5f, 0.75f}) {
        // Steps along the scar line, whose ends differ by 16 across and 6 up; t = 0.5 gives {58,
        // 59}, its midpoint. If the line's ends move, these two factors must change with them.
        Vector2 p{head.x - 30 + 16 * t, head.y - 12 - 6 * t};
        r.Fill(ArtKit::Line({p.x - 2, p.y - 4}, {p.x + 2, p.y + 4}, 1.6f), Color::Hex(0x3d3a2e));
      }
    }
    if (l.headgear == Hat::Kabuto || l.headgear == Hat::Crown || l.headgear == Hat::HornHelmet)
      ArtKit::Smile(r, {head.x, head.y + 18}, 12, 3, Color::Hex(0x6a2a2a));
    else
      ArtKit::Smile(r, {head.x, head.y + 18}, 14, 5, Color::Hex(0x6a2a2a));
    // Hangs down to y 124, past the chin at y 114, so it also overlaps the body and has to be
    // painted after it.
    if (l.headgear == Hat::HornHelmet)  // beard
      ArtKit::Body(r, Sdf::Polygon({{head.x - 24, head.y + 20}, {head.x + 24, head.y + 20}, {head.x + 12, head.y + 44}, {head.x, head.y + 50}, {head.x - 12, head.y + 44}}), Color::Hex(0xe0862e), 2.5f);
  }
  Headgear(r, l, head, hr);
  if (l.headgear == Hat::SpaceHelmet) {
    // Headgear paints nothing for this hat because the glass must tint the finished face. Its low
    // alpha of 0.28 keeps the face visible, and the rim and highlight go on top.
    r.Fill(Sdf::Circle(head, hr + 10), Color(0.75f, 0.9f, 1.0f, 0.28f));
    r.Fill(Sdf::Ring(head, hr + 10, 6), Color::Hex(0xe6ebf1));
    r.Fill(Sdf::Ring(head, hr + 10, 2), Color::Hex(0x8a96a6));
    r.Fill(Sdf::Ellipse({head.x - 18, head.y - 26}, 10, 6), Color(1, 1, 1, 0.55f));
  }
  // The front arm holds the gear.
  Weapon(r, l.gear, l.accent);
  // Arm and hand come after the gear so the fingers cover the grip; painted earlier, the weapon
  // would lie over the hand.
  ArtKit::Body(r, ArtKit::Line({108, 120}, {134, 138}, 15), l.shirt, 3, false);
  ArtKit::Body(r, Sdf::Circle({140, 142}, 8), l.skin, 2.5f, false);
}

}  // namespace

// A missing, unreadable or empty skin list still gives one default hero under id 0, so this does
// not depend on the config being there.
void HeroArt::Register(SpriteLibrary& lib) {
  std::vector<std::pair<int, std::string>> skins;
  if (auto text = Resources::LoadText("SkinConfig")) {
    try {
      auto j = nlohmann::json::parse(*text);
      // A missing field falls back to id 0 or an empty name, but a field of the wrong type throws
      // and lands in the handler below.
      for (const auto& s : j.at("listSkinConfig")) skins.emplace_back(s.value("id", 0), s.value("nameSkin", std::string()));
    } catch (const std::exception&) {
      // The loop may have added some skins before the error; they are dropped so that a damaged
      // list gives the default and not a part of itself.
      skins.clear();
    }
  }
  if (skins.empty()) skins.emplace_back(0, "skin_default");
  for (const auto& [id, name] : skins) {
    Look look = LookFor(name, id);
    // The painter captures its own copy of the look, since the local one ends with this pass of
    // the loop. The size must match the coordinates used in PaintHero.
    lib.Register(KeyFor(id), {180, 200}, [look](Raster& r) { PaintHero(r, look); }, 1.5f);
    // Without a name the skin is reachable by its id key alone.
    if (!name.empty()) lib.Alias(name, KeyFor(id));
  }
  // The plain key stands for skin 0, so a loaded list needs an entry with that id.
  lib.Alias("hero", KeyFor(0));
}

}  // namespace plat
