#pragma once
// The screens' addressable keys over the platform loader: sprite keys name a screen picture
// (see UiSprites), template keys the panel templates. Loads complete on the main thread, the
// next frame at the earliest; an unknown key fails.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"

namespace game {

class ContentLoader {
 public:
  using SpriteDone = std::function<void(bool ok, const std::string& sprite)>;
  using TemplateDone = std::function<void(const plat::Template* loaded)>;  // null on failure

  static void RegisterSprite(const std::string& key, const std::string& sprite);
  static void RegisterTemplate(const std::string& key, plat::Template t);
  static bool HasKey(const std::string& key);

  static void LoadSprite(const std::string& key, SpriteDone done);
  static void LoadTemplate(const std::string& key, TemplateDone done);

  static void Reset();  // tests: forget every key
};

}  // namespace game
