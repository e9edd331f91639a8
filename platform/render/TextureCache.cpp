/*
 * Keeps two kinds of SDL textures: library sprites, each with a chain of ever smaller copies held
 * until Clear, and pictures made at an exact pixel size, dropped oldest-used first. SpriteSized
 * sits between them: it falls back to Sprite when the painted size already fits, and otherwise
 * sends a resized copy through Procedural. The list, the procedural map and the byte count
 * describe the same entries and must change together.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <string>

#include "platform/render/SpriteLibrary.h"

namespace plat {

namespace {
bool Opaque(const RgbaImage& img) {
  const uint8_t* p = img.data();
  // Index 3 is the first alpha byte in RGBA order. An empty image counts as not opaque.
  for (size_t i = 3, n = size_t(img.width()) * size_t(img.height()) * 4; i < n; i += 4)
    if (p[i] != 255) return false;
  return !img.empty();
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, size_t limit) : renderer_(renderer), limit_(limit < 8 ? 8 : limit) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [k, levels] : sprites_)
    for (Tex& t : levels)
      if (t.texture) SDL_DestroyTexture(t.texture);
  sprites_.clear();
  for (auto& [k, s] : procedural_)
    if (s.tex.texture) SDL_DestroyTexture(s.tex.texture);
  procedural_.clear();
  lru_.clear();
  proceduralBytes_ = 0;
}

SDL_Texture* TextureCache::Upload(const RgbaImage& img) {
  if (img.empty()) return nullptr;
  // The surface only borrows the image's pixels, so the image must outlive it; creating the
  // texture copies them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.data()), img.width(), img.height(), 32,
                                                      img.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

const TextureCache::Tex* TextureCache::Sprite(const std::string& key, float needed) {
  auto it = sprites_.find(key);
  if (it == sprites_.end()) {
    SpriteLibrary& lib = SpriteLibrary::Get();
    const RgbaImage* base = lib.Image(key);
    if (!base) return nullptr;
    std::vector<Tex> levels;
    float ppu = lib.PixelsPerUnit(key);
    RgbaImage level = *base;
    while (true) {
      Tex t{Upload(level), level.width(), level.height(), ppu, Opaque(level)};
      // A failed upload ends the chain but keeps the levels made so far. With none at all nothing
      // is cached, and the next call tries again.
      if (!t.texture) break;
      levels.push_back(t);
      // A 64x64 picture gets levels of 64, 32, 16 and 8.
      if (level.width() <= 8 || level.height() <= 8) break;
      level = level.Downsampled();
      ppu *= 0.5f;
    }
    if (levels.empty()) return nullptr;
    it = sprites_.emplace(key, std::move(levels)).first;
  }
  const std::vector<Tex>& levels = it->second;
  // The smallest level that still has at least as many pixels as the screen shows.
  size_t pick = 0;
  // Density falls along the chain, so the last match is the smallest. With levels 1.5, 0.75 and
  // 0.375 and 0.78 needed, the bar is 0.741 and level 1 is picked.
  for (size_t i = 1; i < levels.size(); ++i)
    if (levels[i].pxPerUnit >= needed * 0.95f) pick = i;
  return &levels[pick];
}

std::string TextureCache::SizedKey(const std::string& key, int w, int h, bool flipX, bool flipY) {
  return "sprite:" + key + "@" + std::to_string(w) + "x" + std::to_string(h) + (flipX ? "h" : "") + (flipY ? "v" : "");
}

const TextureCache::Tex* TextureCache::SpriteSized(const std::string& key, int w, int h, bool flipX, bool flipY, long* budget) {
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  const RgbaImage* base = SpriteLibrary::Get().Image(key);
  if (!base) return nullptr;
  // Painted at that size already: the sprite's own texture.
  if (base->width() == w && base->height() == h && !flipX && !flipY) return Sprite(key, 1e30f);
  const std::string slot = SizedKey(key, w, h, flipX, flipY);
  // Only a copy not yet cached costs anything. A budget of 10000 lets a 240x240 source through and
  // drops to -47600, which refuses further new copies.
  if (budget != nullptr && procedural_.find(slot) == procedural_.end()) {
    if (*budget <= 0) return nullptr;
    *budget -= long(base->width()) * base->height();  // at least one a frame, however big
  }
  return Procedural(slot, [&] { return base->Resized(w, h, flipX, flipY); });
}

const TextureCache::Tex* TextureCache::Procedural(const std::string& key, const std::function<RgbaImage()>& make) {
  if (auto it = procedural_.find(key); it != procedural_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second.pos);
    return &it->second.tex;
  }
  RgbaImage img = make();
  Tex t{Upload(img), img.width(), img.height(), 1, Opaque(img)};
  if (!t.texture) return nullptr;
  const size_t bytes = size_t(t.width) * size_t(t.height) * 4;
  // Either limit evicts. A picture larger than the whole byte allowance empties the list and is
  // still kept.
  while ((procedural_.size() >= limit_ || proceduralBytes_ + bytes > kProceduralBytes) && !lru_.empty()) {
    auto old = procedural_.find(lru_.back());
    if (old != procedural_.end()) {
      proceduralBytes_ -= size_t(old->second.tex.width) * size_t(old->second.tex.height) * 4;
      SDL_DestroyTexture(old->second.tex.texture);
      procedural_.erase(old);
    }
    lru_.pop_back();
  }
  proceduralBytes_ += bytes;
  lru_.push_front(key);
  Slot& slot = procedural_[key];
  slot.tex = t;
  slot.pos = lru_.begin();
  return &slot.tex;
}

}  // namespace plat
