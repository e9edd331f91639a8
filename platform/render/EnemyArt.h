#pragma once
// The eight enemy kinds "e_0" .. "e_7": slime, goblin, skeleton, bat, orc, golem, wizard, dragon.
namespace plat {

class SpriteLibrary;

class EnemyArt {
 public:
  static void Register(SpriteLibrary& lib);
};

}  // namespace plat
