#include "game/ui/ContentLoader.h"

#include <map>

#include "game/ui/UiSprites.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/SpriteLibrary.h"

namespace game {

namespace {

// Addressable sprite key -> the screen key the image shows.
std::map<std::string, std::string>& Sprites() {
  static std::map<std::string, std::string> sprites;
  return sprites;
}

}  // namespace

void ContentLoader::RegisterSprite(const std::string& key, const std::string& sprite) {
  Sprites()[key] = sprite;
  // The platform loader finds sprites in the library: the addressable key becomes an alias.
  const std::string picture = UiSprites::Resolve(sprite);
  // The library looks keys up without their ".png" ending.
  std::string bare = key;
  if (bare.size() > 4 && bare.compare(bare.size() - 4, 4, ".png") == 0) bare.resize(bare.size() - 4);
  if (!picture.empty() && !plat::SpriteLibrary::Get().Has(bare)) plat::SpriteLibrary::Get().Alias(bare, picture);
}

void ContentLoader::RegisterTemplate(const std::string& key, plat::Template t) {
  plat::ContentLoader::Get().RegisterTemplate(key, std::move(t));
}

bool ContentLoader::HasKey(const std::string& key) {
  return Sprites().count(key) != 0 || plat::ContentLoader::Get().HasTemplate(key);
}

void ContentLoader::LoadSprite(const std::string& key, SpriteDone done) {
  auto it = Sprites().find(key);
  // Keys the screens never registered fail like a missing asset, even when the library could draw them.
  const std::string request = it != Sprites().end() ? key : "\x01unregistered:" + key;
  const std::string sprite = it != Sprites().end() ? it->second : std::string();
  plat::ContentLoader::Get().LoadAssetAsync(request, [done = std::move(done), sprite](plat::ContentOperation& op) {
    const bool ok = op.status() == plat::ContentStatus::Succeeded;
    if (done) done(ok, ok ? sprite : std::string());
  });
}

void ContentLoader::LoadTemplate(const std::string& key, TemplateDone done) {
  plat::ContentLoader::Get().LoadAssetAsync(key, [done = std::move(done)](plat::ContentOperation& op) {
    const auto* t = op.status() == plat::ContentStatus::Succeeded ? op.ResultAs<plat::Template>() : nullptr;
    if (done) done(t);
  });
}

void ContentLoader::Reset() {
  Sprites().clear();
  plat::ContentLoader::Get().Reset();
}

}  // namespace game
