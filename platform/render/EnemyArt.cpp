/*
 * Paints the enemy sprites from geometric shapes and hands the painters to the sprite library as
 * function pointers. Coordinates are pixels on a 180 by 180 canvas with y growing downward, so
 * feet sit near y 168 and each ground shadow, drawn first, near 170. The painters share no state
 * and touch only the raster they are given. Within one painter the order of calls is the depth
 * order: what is painted later covers what is already there, so moving a part means checking its
 * neighbours in the sequence too.
 */
#include "platform/render/EnemyArt.h"

#include "platform/render/ArtKit.h"
#include "platform/render/SpriteLibrary.h"

namespace plat {
namespace {

const Color kInk = Color::Hex(0x1d1a24);

// Two teeth pointing down, 8 wide and 9 high, whose outer edges lie w to the left and right of c;
// c.y is the gum line. With c.x 90 and w 14 they span x 76 to 84 and 96 to 104. Below w 8 the two
// would overlap.
void Fangs(Raster& r, Vector2 c, float w, Color color = Color::Hex(0xffffff)) {
  r.Fill(Sdf::Polygon({{c.x - w, c.y}, {c.x - w + 4, c.y + 9}, {c.x - w + 8, c.y}}), color);
  r.Fill(Sdf::Polygon({{c.x + w - 8, c.y}, {c.x + w - 4, c.y + 9}, {c.x + w, c.y}}), color);
}

void Slime(Raster& r) {
  ArtKit::GroundShadow(r, {90, 168}, 62, 9);
  // The ellipse alone would reach y 170; the intersection cuts it flat at 166, where the rounded
  // base (120 + 46) ends as well. The circle lifts the top from 70 to 60. Joined before painting,
  // the parts form one silhouette without seams.
  Sdf blob = Sdf::Ellipse({90, 120}, 64, 50).Intersect(Sdf::RoundRect(0, 0, 180, 166, 0))
                 .Union(Sdf::RoundRect(28, 120, 124, 46, 22))
                 .Union(Sdf::Circle({90, 74}, 14));
  ArtKit::Body(r, blob, Color::Hex(0x5fd35a), 3.5f);
  r.FillOnTop(Sdf::Ellipse({66, 94}, 20, 12), Color(1, 1, 1, 0.45f));
  r.FillOnTop(Sdf::Circle({112, 150}, 6), Color(1, 1, 1, 0.2f));
  ArtKit::Eye(r, {72, 120}, 11, {0.1f, 0.2f});
  ArtKit::Eye(r, {110, 120}, 11, {0.1f, 0.2f});
  ArtKit::AngryBrow(r, {58, 102}, {82, 110});
  ArtKit::AngryBrow(r, {124, 102}, {100, 110});
  r.Fill(Sdf::Ellipse({91, 146}, 12, 6), Color::Hex(0x2a5a2a));
}

void Goblin(Raster& r) {
  const Color skin = Color::Hex(0x7cc04a), cloth = Color::Hex(0x8a5a2e);
  ArtKit::GroundShadow(r, {90, 170}, 46, 8);
  // The legs start at y 140 and go first: the tunic, grown by 4, reaches down to about 156 and
  // hides their tops.
  for (float x : {74.0f, 106.0f}) ArtKit::Body(r, Sdf::RoundRect(x - 9, 140, 18, 28, 6), Color::Hex(0x5a3a22), 3, false);
  ArtKit::Body(r, Sdf::Polygon({{60, 104}, {120, 104}, {130, 152}, {50, 152}}).Grown(4), cloth, 3);
  // The ears mirror each other about x 90, so every x turns into 180 - x (8 pairs with 172).
  // Change both together.
  ArtKit::Body(r, Sdf::Polygon({{52, 66}, {8, 44}, {50, 88}}), skin, 3);
  ArtKit::Body(r, Sdf::Polygon({{128, 66}, {172, 44}, {130, 88}}), skin, 3);
  ArtKit::Body(r, Sdf::Circle({90, 76}, 38), skin, 3);
  ArtKit::Eye(r, {76, 70}, 8, {-0.2f, 0.2f});
  ArtKit::Eye(r, {104, 70}, 8, {-0.2f, 0.2f});
  ArtKit::AngryBrow(r, {64, 56}, {84, 62});
  ArtKit::AngryBrow(r, {116, 56}, {96, 62});
  ArtKit::Body(r, Sdf::Ellipse({90, 86}, 8, 10), skin.Scaled(0.85f), 2.5f, false);
  r.Fill(Sdf::RoundRect(74, 98, 32, 6, 3), kInk);
  // The gum line at 100 lies inside the mouth bar (98 to 104), so the tips at 109 stick out 5
  // below it. Painted before the bar, the teeth would lose their upper half.
  Fangs(r, {90, 100}, 14);
  // Dagger.
  ArtKit::Body(r, Sdf::Polygon({{140, 136}, {146, 136}, {150, 96}, {143, 88}, {136, 96}}), Color::Hex(0xd9dfe6), 2.5f);
  ArtKit::Flat(r, Sdf::RoundRect(132, 134, 22, 6, 3), Color::Hex(0x6b4a2a), 2);
  // The fist comes last so that it covers part of the guard and the dagger looks held.
  ArtKit::Body(r, Sdf::Circle({143, 144}, 8), skin, 2.5f, false);
}

void Skeleton(Raster& r) {
  const Color bone = Color::Hex(0xf1ead8);
  ArtKit::GroundShadow(r, {90, 172}, 44, 8);
  for (float x : {76.0f, 104.0f}) ArtKit::Flat(r, ArtKit::Line({x, 140}, {x, 166}, 8), bone, 3);
  // The spine goes before the ribs (tops at y 108, 119 and 130) and the pelvis, which cross over
  // it.
  ArtKit::Flat(r, ArtKit::Line({90, 100}, {90, 146}, 8), bone, 3);
  for (int i = 0; i < 3; ++i) ArtKit::Flat(r, Sdf::RoundRect(66, 108 + i * 11, 48, 6, 3), bone, 2.5f);
  ArtKit::Flat(r, Sdf::RoundRect(68, 140, 44, 8, 4), bone, 2.5f);
  ArtKit::Flat(r, ArtKit::Line({64, 108}, {44, 138}, 7), bone, 3);
  ArtKit::Flat(r, ArtKit::Line({116, 108}, {138, 128}, 7), bone, 3);
  // Sword.
  ArtKit::Body(r, Sdf::RoundRect(137, 62, 8, 64, 2), Color::Hex(0x9aa3ad), 2.5f);
  ArtKit::Flat(r, Sdf::RoundRect(128, 124, 26, 6, 3), Color::Hex(0x6b4a2a), 2);
  // The jaw box reaches y 102, 4 below the round part, and so covers the upper end of the spine at
  // 100.
  Sdf skull = Sdf::Circle({90, 62}, 36).Union(Sdf::RoundRect(70, 74, 40, 28, 8));
  ArtKit::Body(r, skull, bone, 3);
  r.Fill(Sdf::Ellipse({76, 64}, 10, 12), kInk);
  r.Fill(Sdf::Ellipse({104, 64}, 10, 12), kInk);
  r.Fill(Sdf::Circle({76, 66}, 3.5f), Color::Hex(0xff5040));
  r.Fill(Sdf::Circle({104, 66}, 3.5f), Color::Hex(0xff5040));
  r.Fill(Sdf::Polygon({{90, 76}, {85, 86}, {95, 86}}), kInk);
  // Dark gaps at x 76, 84, 92 and 100 divide the jaw into teeth; they end at y 101, just inside
  // its lower edge.
  for (int i = 0; i < 4; ++i) r.Fill(Sdf::RoundRect(76 + i * 8, 92, 2.5f, 9, 1), kInk);
}

void Bat(Raster& r) {
  const Color body = Color::Hex(0x6a4aa8);
  ArtKit::GroundShadow(r, {90, 172}, 36, 6);
  // The wings are mirrored about x 90 and their inner ends overlap the body ellipse, so they have
  // to be painted before it.
  Sdf wingL = Sdf::Polygon({{72, 80}, {12, 50}, {4, 96}, {22, 88}, {30, 112}, {48, 100}, {64, 114}});
  Sdf wingR = Sdf::Polygon({{108, 80}, {168, 50}, {176, 96}, {158, 88}, {150, 112}, {132, 100}, {116, 114}});
  ArtKit::Body(r, wingL, body.Scaled(0.8f), 3);
  ArtKit::Body(r, wingR, body.Scaled(0.8f), 3);
  ArtKit::Body(r, Sdf::Polygon({{64, 62}, {60, 30}, {80, 50}}).Grown(2), body, 3);
  ArtKit::Body(r, Sdf::Polygon({{116, 62}, {120, 30}, {100, 50}}).Grown(2), body, 3);
  // The body ends at y 126 while the shadow stays at 172; this gap is what makes the bat hover.
  ArtKit::Body(r, Sdf::Ellipse({90, 88}, 34, 38), body, 3);
  r.FillOnTop(Sdf::Ellipse({90, 106}, 18, 16), Color::Hex(0x9a7ad0, 0.8f));
  ArtKit::Eye(r, {78, 80}, 8, {0.1f, 0.25f});
  ArtKit::Eye(r, {102, 80}, 8, {-0.1f, 0.25f});
  ArtKit::AngryBrow(r, {66, 68}, {84, 74});
  ArtKit::AngryBrow(r, {114, 68}, {96, 74});
  Fangs(r, {90, 98}, 10);
}

void Orc(Raster& r) {
  const Color skin = Color::Hex(0x6f9a5a), armor = Color::Hex(0x7a5a3a);
  ArtKit::GroundShadow(r, {90, 172}, 60, 9);
  for (float x : {66.0f, 114.0f}) ArtKit::Body(r, Sdf::RoundRect(x - 13, 140, 26, 28, 8), Color::Hex(0x4a3a2a), 3, false);
  ArtKit::Body(r, Sdf::RoundRect(34, 94, 112, 60, 24), armor, 3);
  ArtKit::Flat(r, Sdf::RoundRect(34, 132, 112, 10, 3), Color::Hex(0x3a2a1e), 2);
  // Club.
  ArtKit::Body(r, Sdf::Capsule({150, 150}, {160, 70}, 10).Union(Sdf::Circle({162, 62}, 16)), Color::Hex(0x9a6a3a), 3);
  // Vector2 is spelled out because a loop over a braced list must deduce one element type; bare
  // number pairs would not compile.
  for (Vector2 p : {Vector2{152, 54}, Vector2{170, 60}, Vector2{160, 74}}) r.Fill(Sdf::Circle(p, 3), Color::Hex(0xdfe6ee));
  ArtKit::Body(r, Sdf::Circle({150, 128}, 12), skin, 3, false);
  ArtKit::Body(r, Sdf::Circle({30, 126}, 12), skin, 3, false);
  ArtKit::Body(r, Sdf::RoundRect(48, 32, 84, 72, 30), skin, 3);
  ArtKit::Eye(r, {74, 60}, 7, {0.1f, 0.2f});
  ArtKit::Eye(r, {106, 60}, 7, {0.1f, 0.2f});
  ArtKit::AngryBrow(r, {60, 46}, {84, 54}, 5);
  ArtKit::AngryBrow(r, {120, 46}, {96, 54}, 5);
  r.Fill(Sdf::RoundRect(70, 82, 40, 8, 4), kInk);
  // These tusks point up, unlike Fangs: their bases at y 88 sit in the mouth bar (82 to 90) and
  // their tips reach 70.
  ArtKit::Flat(r, Sdf::Polygon({{72, 88}, {76, 70}, {82, 88}}), Color::Hex(0xfff6dc), 1.5f);
  ArtKit::Flat(r, Sdf::Polygon({{98, 88}, {104, 70}, {108, 88}}), Color::Hex(0xfff6dc), 1.5f);
}

void Golem(Raster& r) {
  const Color rock = Color::Hex(0x8d8f99), moss = Color::Hex(0x6aa84a);
  ArtKit::GroundShadow(r, {90, 172}, 60, 9);
  ArtKit::Body(r, Sdf::RoundRect(50, 136, 30, 32, 8), rock.Scaled(0.85f), 3);
  ArtKit::Body(r, Sdf::RoundRect(100, 136, 30, 32, 8), rock.Scaled(0.85f), 3);
  ArtKit::Body(r, Sdf::RoundRect(14, 84, 32, 62, 12), rock, 3);
  ArtKit::Body(r, Sdf::RoundRect(134, 84, 32, 62, 12), rock, 3);
  // The torso follows the arms and legs and, grown by 6, overlaps their inner ends, which ties the
  // separate blocks together.
  ArtKit::Body(r, Sdf::Polygon({{40, 80}, {140, 76}, {148, 142}, {34, 146}}).Grown(6), rock, 3);
  ArtKit::Body(r, Sdf::RoundRect(58, 26, 64, 56, 14), rock.Scaled(1.05f), 3);
  r.FillOnTop(Sdf::Ellipse({70, 84}, 30, 8), moss.WithAlpha(0.9f));
  r.FillOnTop(Sdf::Ellipse({100, 30}, 18, 6), moss.WithAlpha(0.9f));
  for (auto seg : {std::pair{Vector2{60, 100}, Vector2{84, 116}}, std::pair{Vector2{120, 104}, Vector2{106, 126}}})
    r.FillOnTop(ArtKit::Line(seg.first, seg.second, 2.5f), Color::Hex(0x4a4b52));
  for (float x : {76.0f, 104.0f}) {
    // The halo goes under the eye slit, which is centred on it (y 50 to 58 around 54); the other
    // way round it would tint the slit.
    ArtKit::Glow(r, {x, 54}, 14, Color::Hex(0x5af0ff, 0.8f));
    r.Fill(Sdf::RoundRect(x - 7, 50, 14, 8, 3), Color::Hex(0xe6ffff));
  }
}

void Wizard(Raster& r) {
  const Color robe = Color::Hex(0x3a3a8a), skin = Color::Hex(0xd9b08a);
  // The figure is centred on x 86 instead of 90, which leaves room for the staff at 144.
  ArtKit::GroundShadow(r, {86, 172}, 50, 8);
  ArtKit::Flat(r, ArtKit::Line({144, 170}, {144, 60}, 7), Color::Hex(0x6b4a2a), 2.5f);
  ArtKit::Glow(r, {144, 50}, 26, Color::Hex(0xff4ad0, 0.7f));
  ArtKit::Body(r, Sdf::Circle({144, 50}, 12), Color::Hex(0xff6ae0), 2.5f);
  ArtKit::Body(r, Sdf::Polygon({{86, 80}, {132, 168}, {40, 168}}).Grown(6), robe, 3);
  r.FillOnTop(Sdf::Star({86, 138}, 10, 4, 5), Color::Hex(0xffd84a));
  ArtKit::Body(r, Sdf::Circle({86, 78}, 26), skin, 3);
  // The beard is painted after robe, star and face because it hangs over all three, down to y 140.
  ArtKit::Body(r, Sdf::Polygon({{64, 86}, {108, 86}, {96, 130}, {86, 140}, {76, 130}}), Color::Hex(0xe8e8f0), 2.5f);
  ArtKit::Eye(r, {76, 76}, 5.5f, {0.2f, 0.2f});
  ArtKit::Eye(r, {96, 76}, 5.5f, {0.2f, 0.2f});
  ArtKit::AngryBrow(r, {68, 66}, {82, 70}, 4);
  ArtKit::AngryBrow(r, {104, 66}, {90, 70}, 4);
  ArtKit::Body(r, Sdf::Polygon({{52, 62}, {100, 6}, {120, 62}}).Grown(2), robe.Scaled(1.1f), 3);
  // The brim hides the straight lower edge of the cone at y 62. It reaches y 70, right above the
  // eyes, so a lower brim would cut into them.
  ArtKit::Body(r, Sdf::Ellipse({86, 62}, 42, 8), robe.Scaled(0.9f), 3);
  ArtKit::Body(r, Sdf::Circle({124, 112}, 8), skin, 2.5f, false);
}

void Dragon(Raster& r) {
  const Color scale = Color::Hex(0xd8403a), belly = Color::Hex(0xf7c65a);
  ArtKit::GroundShadow(r, {90, 172}, 62, 9);
  ArtKit::Body(r, Sdf::Polygon({{40, 140}, {6, 150}, {16, 136}, {2, 124}, {42, 124}}), scale, 3);
  ArtKit::Body(r, Sdf::Polygon({{88, 80}, {40, 22}, {50, 52}, {24, 50}, {40, 74}, {18, 82}, {70, 104}}), scale.Scaled(0.75f), 3);
  ArtKit::Body(r, Sdf::Ellipse({84, 128}, 44, 38), scale, 3);
  r.FillOnTop(Sdf::Ellipse({92, 138}, 24, 26), belly);
  for (int i = 0; i < 3; ++i) r.FillOnTop(Sdf::RoundRect(74, 124 + i * 12, 36, 2, 1), belly.Scaled(0.8f));
  for (float x : {64.0f, 104.0f}) ArtKit::Body(r, Sdf::RoundRect(x - 12, 152, 24, 18, 8), scale.Scaled(0.9f), 3);
  // The horns go before the head, whose top at y 38 lies above their roots, so the roots disappear
  // behind it.
  ArtKit::Body(r, Sdf::Polygon({{118, 44}, {112, 14}, {130, 40}}).Grown(2), Color::Hex(0xf2e6c8), 2.5f);
  ArtKit::Body(r, Sdf::Polygon({{146, 46}, {152, 16}, {156, 48}}).Grown(2), Color::Hex(0xf2e6c8), 2.5f);
  ArtKit::Body(r, Sdf::RoundRect(100, 38, 64, 56, 24).Union(Sdf::RoundRect(130, 62, 46, 32, 14)), scale, 3);
  r.Fill(Sdf::Circle({160, 72}, 2.5f).Union(Sdf::Circle({170, 72}, 2.5f)), kInk);
  ArtKit::Eye(r, {128, 62}, 8, {0.3f, 0.1f});
  ArtKit::AngryBrow(r, {116, 48}, {138, 54}, 4.5f);
  // The snout ends at y 94 (62 + 32); a gum line at 93 leaves no gap, and the tips hang down to
  // 102. The centre is 158 because the head faces right.
  Fangs(r, {158, 93}, 12);
  ArtKit::Body(r, Sdf::Circle({120, 134}, 9), scale, 2.5f, false);
}

}  // namespace

// The two arrays are parallel and the index becomes the key: index 3 gives "e_3" with the alias
// "enemy_bat". Inserting a kind in the middle renumbers those after it, and both array sizes and
// the loop bound must grow together, since a missing name would be a null pointer.
void EnemyArt::Register(SpriteLibrary& lib) {
  void (*painters[8])(Raster&) = {Slime, Goblin, Skeleton, Bat, Orc, Golem, Wizard, Dragon};
  const char* names[8] = {"slime", "goblin", "skeleton", "bat", "orc", "golem", "wizard", "dragon"};
  for (int i = 0; i < 8; ++i) {
    std::string key = "e_" + std::to_string(i);
    lib.Register(key, {180, 180}, painters[i], 1.5f);
    lib.Alias(std::string("enemy_") + names[i], key);
  }
}

}  // namespace plat
