/*
 * Opens fonts on demand, keeps them for reuse, and measures or renders text with them. Measure and
 * Render both get their font through Font, which initialises SDL_ttf on first use and returns null
 * on failure, so one missing file leads to failed measurements and null surfaces instead of an
 * error. The cached fonts are shared and keep settings between calls, which is why Render sets the
 * alignment anew each time.
 */
#include "platform/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/system/Log.h"

namespace plat {
namespace {
// The alpha of c is dropped: text comes out fully opaque apart from its smoothed edges. The caller
// owns the result, which is null if rendering or conversion fails.
SDL_Surface* RenderPlain(TTF_Font* f, const std::string& text, Color c, int wrapPx) {
  SDL_Color col{c.R8(), c.G8(), c.B8(), 255};
  SDL_Surface* s = wrapPx > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), col, Uint32(wrapPx))
                              : TTF_RenderUTF8_Blended(f, text.c_str(), col);
  if (!s) return nullptr;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return out;
}
}  // namespace

FontLibrary& FontLibrary::Get() {
  static FontLibrary lib;
  return lib;
}

FontLibrary::~FontLibrary() { CloseAll(); }

// Pointers handed out by Font dangle after this; a later Font call opens the file again.
void FontLibrary::CloseAll() {
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  measured_.clear();
}

bool FontLibrary::EnsureInit() {
  // One attempt only: a failure is remembered too, so later calls neither retry nor log again.
  if (initTried_) return initOk_;
  initTried_ = true;
  initOk_ = TTF_WasInit() || TTF_Init() == 0;
  if (!initOk_) Log::Warning(std::string("Text rendering off: ") + TTF_GetError());
  return initOk_;
}

TTF_Font* FontLibrary::Font(int px, bool bold, int outlinePx) {
  if (!EnsureInit() || px <= 0) return nullptr;
  // The outline is a setting of the font itself, so each width needs its own opened copy;
  // otherwise outlining would alter plain text of the same size.
  auto key = std::make_tuple(px, bold, outlinePx);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? kBoldFile : kRegularFile, px);
  if (!f) {
    // A failed open is not cached and is tried again on the next call, but logged only once.
    if (!warned_) Log::Warning(std::string("Font missing, texts are not drawn: ") + TTF_GetError());
    warned_ = true;
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
  fonts_[key] = f;
  return f;
}

bool FontLibrary::available() { return Font(16, false) != nullptr; }

bool FontLibrary::HasGlyph(char32_t cp, bool bold) {
  TTF_Font* f = Font(16, bold);
  return f && TTF_GlyphIsProvided32(f, Uint32(cp));
}

size_t FontLibrary::MeasureKeyHash::operator()(const MeasureKey& k) const {
  return std::hash<std::string>()(k.text) ^ (size_t(k.px) * 2654435761u) ^ size_t(k.bold);
}

bool FontLibrary::Measure(const std::string& text, int px, bool bold, int& w, int& h) {
  MeasureKey key{text, px, bold};
  if (auto it = measured_.find(key); it != measured_.end()) {
    w = it->second.w;
    h = it->second.h;
    return it->second.ok;
  }
  TTF_Font* f = Font(px, bold);
  w = h = 0;
  const bool ok = f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0;
  if (!ok) w = h = 0;
  // Emptied before the insert, so the new entry survives as the first of the next round. Failed
  // measurements are stored as well, with size 0 by 0.
  if (measured_.size() >= kMeasureLimit) measured_.clear();
  measured_.emplace(std::move(key), Measured{ok, w, h});
  return ok;
}

SDL_Surface* FontLibrary::Render(const std::string& text, int px, bool bold, Color color, int outlinePx,
                                 Color outlineColor, int wrapPx, TextAnchor align) {
  if (text.empty()) return nullptr;
  TTF_Font* f = Font(px, bold);
  if (!f) return nullptr;
  int wa = TTF_WRAPPED_ALIGN_CENTER;
  if (align == TextAnchor::UpperLeft || align == TextAnchor::MiddleLeft || align == TextAnchor::LowerLeft)
    wa = TTF_WRAPPED_ALIGN_LEFT;
  if (align == TextAnchor::UpperRight || align == TextAnchor::MiddleRight || align == TextAnchor::LowerRight)
    wa = TTF_WRAPPED_ALIGN_RIGHT;
  TTF_SetFontWrappedAlign(f, wa);
  SDL_Surface* inner = RenderPlain(f, text, color, wrapPx);
  if (!inner || outlinePx <= 0) return inner;
  TTF_Font* of = Font(px, bold, outlinePx);
  if (!of) return inner;
  TTF_SetFontWrappedAlign(of, wa);
  // An outlined line is outlinePx wider on both sides, so the wrap width grows to match: 200 with
  // an outline of 2 becomes 204.
  SDL_Surface* outer = RenderPlain(of, text, outlineColor, wrapPx > 0 ? wrapPx + 2 * outlinePx : 0);
  if (!outer) return inner;
  // Blending lets the outline show through the transparent pixels of the inner text, which is
  // shifted by outlinePx to sit centred in it. Where the outline cannot be made, the plain text is
  // returned.
  SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
  SDL_Rect at{outlinePx, outlinePx, inner->w, inner->h};
  SDL_BlitSurface(inner, nullptr, outer, &at);
  SDL_FreeSurface(inner);
  return outer;
}

}  // namespace plat
