#include "game/ui/ContentLoader.h"

#include <map>
#include <memory>

#include "platform/engine/MainThread.h"

namespace game {

namespace {

struct Catalogue {
  std::map<std::string, std::string> sprites;
  std::map<std::string, std::shared_ptr<plat::Template>> templates;
};

Catalogue& Content() {
  static Catalogue catalogue;
  return catalogue;
}

}  // namespace

void ContentLoader::RegisterSprite(const std::string& key, const std::string& sprite) { Content().sprites[key] = sprite; }

void ContentLoader::RegisterTemplate(const std::string& key, plat::Template t) {
  Content().templates[key] = std::make_shared<plat::Template>(std::move(t));
}

bool ContentLoader::HasKey(const std::string& key) {
  return Content().sprites.count(key) != 0 || Content().templates.count(key) != 0;
}

void ContentLoader::LoadSprite(const std::string& key, SpriteDone done) {
  auto it = Content().sprites.find(key);
  const bool ok = it != Content().sprites.end();
  std::string sprite = ok ? it->second : std::string();
  plat::MainThread::Post([done = std::move(done), ok, sprite = std::move(sprite)] {
    if (done) done(ok, sprite);
  });
}

void ContentLoader::LoadTemplate(const std::string& key, TemplateDone done) {
  auto it = Content().templates.find(key);
  // The shared pointer keeps the template alive for the callback even if the key is replaced.
  std::shared_ptr<plat::Template> t = it != Content().templates.end() ? it->second : nullptr;
  plat::MainThread::Post([done = std::move(done), t] {
    if (done) done(t.get());
  });
}

void ContentLoader::Reset() { Content() = Catalogue{}; }

}  // namespace game
