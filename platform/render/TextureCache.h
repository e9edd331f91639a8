#pragma once
// Textures of one SDL renderer: library sprites with a chain of halved copies (the level
// nearest above the on-screen size is drawn, so small sprites stay smooth), and procedural
// pictures (shapes at their pixel size, sprites at their size on screen) kept
// least-recently-used up to a limit.
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RgbaImage.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class TextureCache {
 public:
  struct Tex {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    float pxPerUnit = 1;  // texture pixels per design unit
    bool opaque = false;  // every pixel fully opaque: drawn untinted, a copy needs no blending
  };

  explicit TextureCache(SDL_Renderer* renderer, size_t proceduralLimit = 256);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // nullptr for an unknown key. pxPerUnitNeeded: output pixels per design unit.
  const Tex* Sprite(const std::string& key, float pxPerUnitNeeded);
  const Tex* Procedural(const std::string& key, const std::function<RgbaImage()>& make);
  // A library sprite resampled to exactly width x height pixels (mirrored as asked), so it is
  // drawn as a plain copy; kept least-recently-used with the procedural pictures.
  // budget: source pixels new copies may still cost this frame (taken from it); nullptr once
  // it is spent.
  const Tex* SpriteSized(const std::string& key, int width, int height, bool flipX, bool flipY, long* budget = nullptr);
  SDL_Texture* Upload(const RgbaImage& image);
  size_t spriteCount() const { return sprites_.size(); }
  size_t proceduralCount() const { return procedural_.size(); }
  void Clear();

 private:
  static std::string SizedKey(const std::string& key, int w, int h, bool flipX, bool flipY);
  using Lru = std::list<std::string>;
  struct Slot {
    Tex tex;
    Lru::iterator pos;
  };
  static constexpr size_t kProceduralBytes = size_t(8) << 20;  // of pixels kept at their screen size

  SDL_Renderer* renderer_;
  size_t limit_;
  size_t proceduralBytes_ = 0;
  std::unordered_map<std::string, std::vector<Tex>> sprites_;
  Lru lru_;
  std::unordered_map<std::string, Slot> procedural_;
};

}  // namespace plat
