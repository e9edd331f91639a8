#pragma once
// Towers and the world around them: floors ("floor_stone", "floor_brick", "floor_wood",
// "floor_locked"), roofs ("roof_red", "roof_blue", "roof_purple"), "tower_base", "lock",
// "chains", "glow", "floor_glow", backgrounds "bg_0" .. "bg_2", clouds "cloud_0", "cloud_1".
namespace plat {

class SpriteLibrary;

class SceneryArt {
 public:
  static void Register(SpriteLibrary& lib);
};

}  // namespace plat
