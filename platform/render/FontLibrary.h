#pragma once
// The game's fonts (SDL2_ttf): DejaVu Sans regular and bold, opened per pixel size on
// demand, and text rendered into surfaces. Without the font files, rendering returns null
// (logged once) and the game runs without texts.
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/render/Color.h"
#include "platform/render/TextAnchor.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace plat {

class FontLibrary {
 public:
  static constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  static FontLibrary& Get();
  ~FontLibrary();

  TTF_Font* Font(int px, bool bold, int outlinePx = 0);  // nullptr when unavailable
  bool available();
  bool HasGlyph(char32_t codepoint, bool bold = false);
  // A new ARGB surface (caller frees) or nullptr for empty text / no font. wrapPx > 0 breaks
  // lines at that width, aligned as `align` says horizontally.
  SDL_Surface* Render(const std::string& utf8, int px, bool bold, Color color, int outlinePx, Color outlineColor,
                      int wrapPx, TextAnchor align);
  // Size in pixels of one line of text. Remembered per (text, size, weight): labels are
  // measured every frame for placement and their texts rarely change.
  bool Measure(const std::string& utf8, int px, bool bold, int& w, int& h);
  void CloseAll();

 private:
  FontLibrary() = default;
  bool EnsureInit();
  struct MeasureKey {
    std::string text;
    int px;
    bool bold;
    bool operator==(const MeasureKey&) const = default;
  };
  struct MeasureKeyHash {
    size_t operator()(const MeasureKey& k) const;
  };
  struct Measured {
    bool ok;
    int w, h;
  };
  static constexpr size_t kMeasureLimit = 4096;  // forgotten all at once past this many texts

  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::unordered_map<MeasureKey, Measured, MeasureKeyHash> measured_;
  bool initTried_ = false, initOk_ = false, warned_ = false;
};

}  // namespace plat
