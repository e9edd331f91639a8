#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/render/EnemyArt.h"
#include "platform/render/HeroArt.h"
#include "platform/render/ItemArt.h"
#include "platform/render/SceneryArt.h"
#include "platform/render/UiArt.h"

namespace plat {
namespace {
std::string Strip(const std::string& key) {
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0) return key.substr(0, key.size() - 4);
  return key;
}
}  // namespace

SpriteLibrary& SpriteLibrary::Get() {
  static SpriteLibrary lib;
  return lib;
}

SpriteLibrary::SpriteLibrary() {
  HeroArt::Register(*this);
  EnemyArt::Register(*this);
  ItemArt::Register(*this);
  SceneryArt::Register(*this);
  UiArt::Register(*this);
}

void SpriteLibrary::Register(const std::string& key, Vector2 size, Painter painter, float pxPerUnit, SpriteBorder border) {
  Entry& e = entries_[key];
  e.size = size;
  e.painter = std::move(painter);
  e.pxPerUnit = pxPerUnit;
  e.border = border;
  e.image.reset();
}

void SpriteLibrary::RegisterImage(const std::string& key, RgbaImage image, float pxPerUnit) {
  if (pxPerUnit <= 0) pxPerUnit = 1;
  Entry& e = entries_[key];
  e.size = {float(image.width()) / pxPerUnit, float(image.height()) / pxPerUnit};
  e.painter = nullptr;
  e.pxPerUnit = pxPerUnit;
  e.border = {};
  e.image = std::make_unique<RgbaImage>(std::move(image));
}

void SpriteLibrary::Alias(const std::string& alias, const std::string& key) { aliases_[alias] = key; }

const SpriteLibrary::Entry* SpriteLibrary::Find(const std::string& key) const {
  std::string k = Strip(key);
  if (auto a = aliases_.find(k); a != aliases_.end()) k = a->second;
  auto it = entries_.find(k);
  return it == entries_.end() ? nullptr : &it->second;
}

SpriteLibrary::Entry* SpriteLibrary::Find(const std::string& key) {
  return const_cast<Entry*>(static_cast<const SpriteLibrary*>(this)->Find(key));
}

bool SpriteLibrary::Has(const std::string& key) const { return Find(key) != nullptr; }

Vector2 SpriteLibrary::Size(const std::string& key) const {
  const Entry* e = Find(key);
  return e ? e->size : Vector2{};
}

SpriteBorder SpriteLibrary::Border(const std::string& key) const {
  const Entry* e = Find(key);
  return e ? e->border : SpriteBorder{};
}

float SpriteLibrary::PixelsPerUnit(const std::string& key) const {
  const Entry* e = Find(key);
  return e ? e->pxPerUnit : 1.0f;
}

const RgbaImage* SpriteLibrary::Image(const std::string& key) {
  Entry* e = Find(key);
  if (!e) return nullptr;
  if (!e->image) {
    Raster r(e->size.x, e->size.y, e->pxPerUnit);
    if (e->painter) e->painter(r);
    e->image = std::make_unique<RgbaImage>(r.ToImage());
  }
  return e->image.get();
}

std::vector<std::string> SpriteLibrary::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [k, e] : entries_) keys.push_back(k);
  for (const auto& [k, target] : aliases_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

void SpriteLibrary::GenerateAll() {
  // Painters are independent pure functions, so the pictures are painted in parallel; each
  // worker fills only the entries it took.
  std::vector<Entry*> todo;
  for (auto& [k, e] : entries_)
    if (!e.image) todo.push_back(&e);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < todo.size();) {
      Entry* e = todo[i];
      Raster r(e->size.x, e->size.y, e->pxPerUnit);
      if (e->painter) e->painter(r);
      e->image = std::make_unique<RgbaImage>(r.ToImage());
    }
  };
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < n; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

int SpriteLibrary::generatedCount() const {
  int n = 0;
  for (const auto& [k, e] : entries_) n += e.image ? 1 : 0;
  return n;
}

}  // namespace plat
