#pragma once
// The hero in one look per skin: "hero_<id>" for every skin id of SkinConfig (unknown ids
// get a look picked from their number) and the skin's name ("skin_knight") as an alias.
#include <string>

namespace plat {

class SpriteLibrary;

class HeroArt {
 public:
  enum class Hat { Hair, Helmet, Hood, Tricorn, WizardHat, HornHelmet, Kabuto, RobotHead, SpaceHelmet, CowboyHat, Messy, Crown, ArcherHood, Bald };
  enum class Gear { None, Sword, Shuriken, Cutlass, Staff, Axe, Katana, Wrench, Flag, Lasso, Bone, Scepter, Bow, Beads };

  static void Register(SpriteLibrary& lib);
  static std::string KeyFor(int skinId) { return "hero_" + std::to_string(skinId); }
};

}  // namespace plat
