#pragma once
// Straight-alpha colour of an interface element, channels in [0, 1].
namespace game {

struct UiColor {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const UiColor&) const = default;
  static constexpr UiColor White() { return {1, 1, 1, 1}; }
};

}  // namespace game
