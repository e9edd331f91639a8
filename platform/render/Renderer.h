#pragma once
// Draws the loaded scenes each frame through SDL2's renderer: into a window, or headless
// into a software surface (screenshots without a display). The logical screen
// (plat::Screen) is fitted into the output keeping its aspect, with bars around it.
#include <memory>
#include <string>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/ScreenFit.h"

struct SDL_Renderer;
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

  void Render();       // clears and draws one frame of everything loaded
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

  Color background = Color::Hex(0x7ec8f0);   // behind the scene, inside the picture
  Color letterbox = Color::Hex(0x10131a);    // the bars outside it

 private:
  Renderer(SDL_Renderer* r, SDL_Surface* surface);
  void DrawImage(const DrawItem& item);
  void DrawText(const DrawItem& item);
  void DrawShape(const DrawItem& item);
  void DrawSprite(const DrawItem& item);
  void FillQuad(const Matrix2D& m, const Rect& r, Color c);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> texts_;
  DrawList list_;
  Matrix2D toOutput_;
  int lastDrawCount_ = 0;
};

}  // namespace plat
