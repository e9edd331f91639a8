#pragma once
// Items and targets: "m_0" multiplier, "ob_0" food, "ob_1" striking item (crate), "ob_2"
// power-up, "ob_3" trap (also "trap_open"), "ob_4" teleport, "ob_5" cage key, "ob_6" floor key,
// "tg_0" caged bird, "tg_1" chest, "tg_2" trophy, "tg_3" caged friend; "bird", "cage", "coin".
namespace plat {

class SpriteLibrary;

class ItemArt {
 public:
  static void Register(SpriteLibrary& lib);
};

}  // namespace plat
