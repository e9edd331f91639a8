/*
 * Supplies the advertisers and the card drawing that the banner and full-screen ads share. A view
 * turns a key into an Advertiser with Pick, then passes it to Build for a whole card or to Logo
 * for the disc alone. Positions and font sizes in a card are fractions of its width or height, so
 * one layout fits cards of different proportions.
 */
#include "platform/adviews/AdCreative.h"

#include <functional>

#include "platform/adviews/AdWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Shape.h"
#include "platform/render/Text.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"

namespace plat {

using W = AdWidgets;

const std::vector<Advertiser>& AdCreative::Advertisers() {
  // Built on the first call and kept until the program ends, so references to its entries stay
  // valid.
  static const std::vector<Advertiser> list = {
      {"Gem Crush Royale", "Match 3 gems. Win the crown!", "PLAY NOW", Color::Hex(0xff5fa2), Color::Hex(0x7b2ff7),
       Color::Hex(0xffd23f)},
      {"Turbo Kart Rush", "Drift past 50 wild tracks", "INSTALL", Color::Hex(0x00c6ff), Color::Hex(0x0052d4),
       Color::Hex(0xff8c00)},
      {"Farm Friends", "Grow crops, raise cute animals", "GET IT FREE", Color::Hex(0x9be15d), Color::Hex(0x00a86b),
       Color::Hex(0xffe066)},
      {"Space Miner Idle", "Tap. Mine. Conquer the galaxy", "DOWNLOAD", Color::Hex(0x3a1c71), Color::Hex(0x111133),
       Color::Hex(0x00f5d4)},
      {"Pizza Chef Master", "Bake the tastiest pizza in town", "COOK NOW", Color::Hex(0xff9966), Color::Hex(0xff5e62),
       Color::Hex(0xfff3b0)},
  };
  return list;
}

const Advertiser& AdCreative::Pick(const std::string& key) {
  const auto& list = Advertisers();
  // The hash modulo the list size gives the index: with five entries, a hash of 17 picks index 2.
  // The list must not be empty, and changing its length reassigns keys.
  return list[std::hash<std::string>{}(key) % list.size()];
}

GameObject* AdCreative::Logo(Transform* parent, Vector2 anchor, Vector2 position, float diameter, const Advertiser& ad) {
  Shape* logo = W::Panel("Logo", parent, anchor, position, {diameter, diameter}, ad.accent);
  logo->kind = Shape::Kind::Circle;
  logo->outlineWidth = diameter * 0.05f;
  logo->outlineColor = Color::white();
  logo->shadow = diameter * 0.08f;
  // Takes the first byte of the name, so a product name has to start with a plain ASCII character.
  W::Label("Initial", logo->transform(), ad.product.substr(0, 1), W::kCenter, {0, 0}, {diameter, diameter},
           diameter * 0.55f, ad.bottom, true);
  return logo->gameObject();
}

AdCreative::Parts AdCreative::Build(Transform* parent, Vector2 position, Vector2 size, const Advertiser& ad) {
  Parts parts;
  Shape* card = W::Panel("Creative", parent, W::kCenter, position, size, ad.top, 48);
  card->gradient = true;
  card->bottomColor = ad.bottom;
  card->shadow = 30;
  parts.card = card->gameObject();
  Transform* t = card->transform();
  // A few bright discs behind the copy, so the creative reads as a picture.
  const float w = size.x, h = size.y;
  // Offsets from the card's centre: on a 900 x 1300 card the first disc sits at (-270, 390) with a
  // radius of 198. The discs are created before the logo and texts so that those draw over them.
  const Vector2 discs[] = {{-0.3f * w, 0.3f * h}, {0.32f * w, 0.18f * h}, {-0.22f * w, -0.05f * h}};
  const float radii[] = {0.22f * w, 0.14f * w, 0.1f * w};
  for (int i = 0; i < 3; ++i) {
    Shape* d = W::Panel("Sparkle" + std::to_string(i), t, W::kCenter, discs[i], {radii[i] * 2, radii[i] * 2},
                        Color::white().WithAlpha(0.14f));
    d->kind = Shape::Kind::Circle;
  }
  Logo(t, W::kCenter, {0, 0.18f * h}, 0.42f * w, ad);
  W::Label("Product", t, ad.product, W::kCenter, {0, -0.08f * h}, {w - 80, 0.1f * h}, 0.085f * w, Color::white(), true)
      ->outlineWidth = 3;
  W::Label("Tagline", t, ad.tagline, W::kCenter, {0, -0.17f * h}, {w - 100, 0.07f * h}, 0.05f * w,
           Color::white().WithAlpha(0.92f));
  // Copied into the click handler, which can run long after the `ad` reference is gone.
  const std::string product = ad.product;
  parts.callToAction = W::TextButton("CallToAction", t, ad.callToAction, W::kBottom, {0, 0.07f * h},
                                     {0.6f * w, 0.11f * h}, ad.accent.Scaled(0.9f),
                                     [product] { Log::Info("Ad creative clicked: " + product); }, 0.06f * w);
  return parts;
}

}  // namespace plat
