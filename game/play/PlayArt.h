#pragma once
// The look of the level: world sprites and canvas texts made the same way everywhere, in the
// canvas units of the level (100 units are one world unit).
#include <string>

#include "platform/engine/Vector2.h"
#include "platform/render/Color.h"

namespace plat {
class GameObject;
class SpriteRenderer;
class Text;
}  // namespace plat

namespace game {

class PlayArt {
 public:
  // Power numbers: large, bold, white with a dark outline so they read over any floor.
  static constexpr float kLabelFont = 58;
  static constexpr float kHeroLabelFont = 66;
  static const plat::Color kLabelColor;
  static const plat::Color kLabelOutline;
  static const plat::Color kHeroLabelColor;

  // Sorting orders of the level: the numbers over every level sprite (chains, cages, towers),
  // the end-of-level dark layer over them, and the hero over all while lifted or followed.
  static constexpr int kLabelOrder = 2;
  static constexpr int kDarkLayerOrder = 3;
  static constexpr int kHeroLiftedOrder = 4;

  // A sprite of `size` canvas units on the object (hidden by disabling it).
  static plat::SpriteRenderer* Sprite(plat::GameObject* g, const std::string& key, plat::Vector2 size);
  // A text on the object, laid out in a box of `box` canvas units around it. The level's
  // canvas (a world-space canvas above) draws it.
  static plat::Text* Label(plat::GameObject* g, const std::string& text, float fontSize, plat::Vector2 box = {260, 100});
  // Gives a label a box its text shrinks into when it is longer.
  static void FitLabel(plat::Text* label, plat::Vector2 box);
  // Width of a label's drawn glyphs in its own units (shrunk into its box when longer).
  static float InkWidth(const plat::Text& label);
  // A localized text by key; `fallback` (else the key) when the tables have none.
  static std::string Localized(const std::string& key, const std::string& fallback = "");
};

}  // namespace game
