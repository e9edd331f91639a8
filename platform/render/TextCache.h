#pragma once
// Rendered strings as textures of one SDL renderer, least recently used ones dropped
// beyond a limit (texts that change every frame do not pile up).
#include <list>
#include <string>
#include <unordered_map>

#include "platform/render/Color.h"
#include "platform/render/TextAnchor.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  explicit TextCache(SDL_Renderer* renderer, size_t limit = 512);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // nullptr for empty text or when fonts are missing.
  const Entry* Get(const std::string& text, int px, bool bold, Color color, int outlinePx, Color outlineColor,
                   int wrapPx, TextAnchor align);
  size_t size() const { return map_.size(); }
  size_t misses() const { return misses_; }
  void Clear();

 private:
  using Lru = std::list<std::string>;
  struct Slot {
    Entry entry;
    Lru::iterator pos;
  };
  SDL_Renderer* renderer_;
  size_t limit_;
  size_t misses_ = 0;
  Lru lru_;
  std::unordered_map<std::string, Slot> map_;
};

}  // namespace plat
