#pragma once
// Draws the loaded scenes each frame through SDL2's renderer: into a window, or headless
// into a software surface (screenshots without a display). The logical screen
// (plat::Screen) is fitted into the output keeping its aspect, with bars around it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/ScreenFit.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;

namespace plat {

class TextCache;
class TextureCache;

class Renderer {
 public:
  // Headless: a software renderer over a surface of the given size.
  static std::unique_ptr<Renderer> CreateSoftware(int width, int height);
  // For a window: accelerated when possible (software when asked or when nothing else works).
  static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool vsync, bool software);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears and draws one frame of everything loaded. With onlyIfChanged a frame whose picture
  // would equal the last one drawn is skipped (false): the last picture stays in the target.
  bool Render(bool onlyIfChanged = false);
  void Invalidate();   // the target lost its picture (window exposed, resized): draw the next frame
  void Present();      // shows it (window only)
  bool SaveScreenshot(const std::string& path);  // PNG of the last frame
  RgbaImage ReadPixels();

  int outputWidth() const;
  int outputHeight() const;
  ScreenFit fit() const;
  int lastDrawCount() const { return lastDrawCount_; }
  SDL_Renderer* sdl() const { return renderer_; }
  TextureCache& textures() { return *textures_; }
  TextCache& texts() { return *texts_; }

  // Sprites and images are drawn from copies resampled to their size on screen (plain copies:
  // far cheaper for a software renderer, and cut exactly when only a part is redrawn).
  bool screenSized = false;

  Color background = Color::Hex(0x7ec8f0);   // behind the scene, inside the picture
  Color letterbox = Color::Hex(0x10131a);    // the bars outside it

 private:
  Renderer(SDL_Renderer* r, SDL_Surface* surface);
  void DrawImage(const DrawItem& item);
  void DrawText(const DrawItem& item);
  void DrawShape(const DrawItem& item);
  void DrawSprite(const DrawItem& item);
  void FillQuad(const Matrix2D& m, const Rect& r, Color c);
  void DrawItemNow(const DrawItem& item);
  void Put(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle, bool mirrored, bool flipX, bool flipY);
  void Extend(float x0, float y0, float x1, float y1);
  bool PutAtScreenSize(const void* component, const std::string& sprite, const SDL_FRect& dst, double angle, bool mirrored,
                       Color tint, float alpha, bool flipX, bool flipY);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> texts_;
  DrawList list_;
  Matrix2D toOutput_;
  int lastDrawCount_ = 0;
  uint64_t lastSignature_ = 0;
  bool drawn_ = false;
  // Redrawing only what changed (software targets keep their pixels between frames): each
  // item's digest and output bounds of the last frame, in draw order.
  bool keepsPixels_ = false;
  std::vector<uint64_t> itemSignatures_;
  std::vector<const void*> itemComponents_;
  std::vector<SDL_Rect> itemBounds_;
  int lastOutput_[2] = {0, 0};
  uint64_t lastColors_ = 0;
  std::vector<bool> itemExact_;  // drawn as plain blits: a clip cuts them exactly
  std::vector<bool> itemUnheld_;  // drawn scaled because its size on screen was new
  bool exact_ = true;
  bool unheld_ = false;
  bool measuring_ = false;  // the draw calls only grow box_
  float box_[4] = {};
  // New screen-sized copies are spread over frames (source pixels per frame), so a new screen
  // does not make them all in one frame.
  static constexpr long kResamplePerFrame = 300000;
  long resampleBudget_ = kResamplePerFrame;
  std::unordered_map<const void*, uint64_t> heldSizes_;  // each picture's last size on screen (w << 32 | h)
};

}  // namespace plat
