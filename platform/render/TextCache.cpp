/*
 * Turns a string with its style into an SDL texture once and hands the same one back while it
 * stays cached. Get packs its arguments into a key, looks it up, and on a miss renders a surface,
 * uploads it and drops the entries used longest ago. The map and the list hold the same keys and
 * must change together.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>

#include "platform/render/FontLibrary.h"

namespace plat {

TextCache::TextCache(SDL_Renderer* renderer, size_t limit) : renderer_(renderer), limit_(limit < 8 ? 8 : limit) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
  for (auto& [k, s] : map_)
    if (s.entry.texture) SDL_DestroyTexture(s.entry.texture);
  map_.clear();
  lru_.clear();
}

const TextCache::Entry* TextCache::Get(const std::string& text, int px, bool bold, Color color, int outlinePx,
                                       Color outlineColor, int wrapPx, TextAnchor align) {
  if (text.empty() || px <= 0) return nullptr;
  std::string key;
  key.reserve(text.size() + 48);
  key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outlinePx) + ":" + std::to_string(wrapPx) + ":" +
         std::to_string(int(align)) + ":";
  for (Color c : {color, outlineColor}) {
    key += char(c.R8());
    key += char(c.G8());
    key += char(c.B8());
  }
  key += text;
  if (auto it = map_.find(key); it != map_.end()) {
    // Splicing moves the node without invalidating the iterator stored in the slot.
    lru_.splice(lru_.begin(), lru_, it->second.pos);
    return &it->second.entry;
  }
  ++misses_;
  SDL_Surface* s = FontLibrary::Get().Render(text, px, bold, color, outlinePx, outlineColor, wrapPx, align);
  if (!s) return nullptr;
  Entry e;
  e.texture = SDL_CreateTextureFromSurface(renderer_, s);
  e.width = s->w;
  e.height = s->h;
  SDL_FreeSurface(s);
  if (!e.texture) return nullptr;
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  // Room is made before inserting, so the new entry cannot be its own victim. Pointers returned
  // earlier for a dropped entry dangle.
  while (map_.size() >= limit_ && !lru_.empty()) {
    auto old = map_.find(lru_.back());
    if (old != map_.end()) {
      SDL_DestroyTexture(old->second.entry.texture);
      map_.erase(old);
    }
    lru_.pop_back();
  }
  lru_.push_front(key);
  Slot& slot = map_[key];
  slot.entry = e;
  slot.pos = lru_.begin();
  return &slot.entry;
}

}  // namespace plat
