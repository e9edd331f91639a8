/*
 * Turns the built draw list into pixels through an SDL renderer and redraws as little as it can.
 * Render compares digests of the items with those of the last frame, then skips the frame,
 * repaints only the changed boxes or repaints everything. DrawItemNow sends an item to the method
 * for its kind, which maps the rect to output pixels and ends in Put or FillQuad. The same path
 * runs with measuring_ set to find an item's box without drawing, so new drawing code must report
 * its box through Extend and clear exact_ where a clip would not cut it cleanly.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/FontLibrary.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/Image.h"
#include "platform/render/Shape.h"
#include "platform/render/SoftwareGl.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/system/Log.h"

namespace plat {
namespace {

// dst is the rect before turning, in output pixels; angle is in degrees, clockwise on screen,
// about the centre of dst. The horizontal mirror applies before the turn. While ok is false the
// other fields must not be used for drawing.
struct Placement {
  SDL_FRect dst{};
  double angle = 0;
  bool mirrored = false;
  bool ok = false;
};

// Where a local rect lands in the output: centre, size, angle, mirror (output is y-down,
// so an unmirrored map has a negative determinant).
Placement Place(const Matrix2D& m, const Rect& r) {
  Placement p;
  Vector2 c = m.Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  float w = std::fabs(r.width) * m.ScaleX(), h = std::fabs(r.height) * m.ScaleY();
  // Written as a negated "greater than" so that a NaN size is refused too, along with anything
  // thinner than a hundredth of a pixel.
  if (!(w > 0.01f && h > 0.01f) || !std::isfinite(c.x) || !std::isfinite(c.y)) return p;
  float det = m.a * m.d - m.b * m.c;
  p.mirrored = det > 0;
  // A mirrored map is split into a horizontal mirror followed by a turn, so the x axis is negated
  // before its angle is taken. With a = -1, d = -1 the angle is 0 and only the mirror remains;
  // with a = 1, d = 1 (upside down) it is a mirror plus half a turn.
  double ang = p.mirrored ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a);
  p.angle = ang * 180.0 / 3.14159265358979323846;
  // Float noise is snapped to exactly 0, because the cheap paths in Copy, Put, FillQuad and
  // PutAtScreenSize test the angle with ==.
  if (std::fabs(p.angle) < 0.01) p.angle = 0;
  p.dst = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  p.ok = true;
  return p;
}

void Copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const Placement& p, bool flipX, bool flipY) {
  int flip = SDL_FLIP_NONE;
  // Two horizontal mirrors cancel out, so the flip is needed only when exactly one of the map and
  // the component asks for it.
  if (p.mirrored != flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (flipY) flip |= SDL_FLIP_VERTICAL;
  if (p.angle == 0 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(r, t, src, &p.dst);
  else
    SDL_RenderCopyExF(r, t, src, &p.dst, p.angle, nullptr, SDL_RendererFlip(flip));
}

// An opaque picture drawn fully opaque is a plain copy: blending every pixel would only cost.
void Tint(const TextureCache::Tex& t, Color c, float alpha) {
  // Colour, alpha and blend mode stay on the cached texture between draws. They have to be set
  // before each use, or the picture would show the tint of whichever item used it last.
  SDL_SetTextureColorMod(t.texture, c.R8(), c.G8(), c.B8());
  const uint8_t a = Color(0, 0, 0, c.a * alpha).A8();
  SDL_SetTextureAlphaMod(t.texture, a);
  SDL_SetTextureBlendMode(t.texture, t.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// A clip rectangle in reference screen pixels as whole output pixels (edges rounded, so a
// mask's edge falls where the element's own edge is drawn).
SDL_Rect OutputClip(const Matrix2D& toOutput, const Rect& r) {
  // The map flips y, so the rect's lower corner lands at the larger output y; min and max below
  // sort the corners again.
  Vector2 a = toOutput.Apply({r.x, r.y}), b = toOutput.Apply({r.xMax(), r.yMax()});
  // Edges are rounded rather than the width, so two clips that share an edge meet without a gap.
  // Edges at 10.4 and 20.6 become 10 and 21, a width of 11.
  const int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
  const int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Whole pixels around a float box, with a pixel to spare for filtering.
SDL_Rect BoxRect(const float* b) {
  // A box that nothing extended is still inverted (1e9 to -1e9) and becomes an empty rect, which
  // the dirty-area code ignores. It also has to be caught before the casts to int.
  if (!(b[2] >= b[0] && b[3] >= b[1])) return SDL_Rect{0, 0, 0, 0};
  // For example, 10.2 to 20.3 gives 8 to 23, a width of 15.
  const int x0 = int(std::floor(b[0])) - 2, y0 = int(std::floor(b[1])) - 2;
  const int x1 = int(std::ceil(b[2])) + 2, y1 = int(std::ceil(b[3])) + 2;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Always eight hex digits, so keys joined without a separator, as in DrawShape, cannot run into
// each other.
std::string ColorKey(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", c.R8(), c.G8(), c.B8(), c.A8());
  return buf;
}

}  // namespace

// Takes ownership of both pointers; surface is null when drawing to a window.
Renderer::Renderer(SDL_Renderer* r, SDL_Surface* surface)
    : renderer_(r), surface_(surface), textures_(std::make_unique<TextureCache>(r)),
      texts_(std::make_unique<TextCache>(r)) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  // Only a software renderer is taken to keep its picture between frames, which partial redraw
  // depends on. If the query fails, every drawn frame is a full one.
  keepsPixels_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The order matters: the caches go while the renderer that owns their textures still exists, and
// the surface goes last because the software renderer draws into it.
Renderer::~Renderer() {
  texts_.reset();
  textures_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height) {
  // A zero or negative size is raised to 1 so that a surface can still be made.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Log::Error(std::string("Cannot create a drawing surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    Log::Error(std::string("Cannot create the software renderer: ") + SDL_GetError());
    // No Renderer owns the surface yet, so it has to be freed here.
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(r, s));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool vsync, bool software) {
  // SDL would back a software renderer's window surface with a GL texture (a software GL on
  // desktops without a GPU: a dozen rasteriser threads); X's shared memory is far cheaper.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* r = nullptr;
  if (!software) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  // A GL without a GPU behind it rasterises on the CPU at several times the cost of SDL's
  // software renderer, which also draws the same pictures as the headless screenshots.
  if (r) {
    const std::string gl = GlRendererName(r);
    if (IsSoftwareGl(gl)) {
      Log::Info("GL renderer \"" + gl + "\" draws on the CPU; using the software renderer");
      // SDL allows one renderer per window, so this one must be gone before the software one is
      // created below.
      SDL_DestroyRenderer(r);
      r = nullptr;
    }
  }
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    Log::Error(std::string("Cannot create a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  auto renderer = std::unique_ptr<Renderer>(new Renderer(r, nullptr));
  // Set only for windows; a renderer from CreateSoftware keeps the default and draws its sprites
  // scaled.
  renderer->screenSized = true;
  return renderer;
}

int Renderer::outputWidth() const {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Renderer::outputHeight() const {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

ScreenFit Renderer::fit() const {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return ScreenFit::ForOutput(w, h);
}

// Returns false only when onlyIfChanged is set and the target already shows this picture. The
// digests of the last frame are compared first and replaced only after the dirty areas are known.
bool Renderer::Render(bool onlyIfChanged) {
  list_.Build();
  const std::vector<DrawItem>& items = list_.items();
  int ow = 1, oh = 1;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Six colour bytes packed into one number. Alpha is left out because both fills below use 255.
  const uint64_t colors = (uint64_t(background.R8()) << 40) | (uint64_t(background.G8()) << 32) |
                          (uint64_t(background.B8()) << 24) | (uint64_t(letterbox.R8()) << 16) |
                          (uint64_t(letterbox.G8()) << 8) | letterbox.B8();
  std::vector<uint64_t> sigs(items.size());
  std::vector<const void*> comps(items.size());
  for (size_t i = 0; i < items.size(); ++i) sigs[i] = FrameSignature::OfItem(items[i]), comps[i] = items[i].component;
  const uint64_t signature = FrameSignature::Of(items, ow, oh, colors);
  const bool same = drawn_ && signature == lastSignature_;
  // Some item was drawn scaled for want of a screen-sized copy. Such a frame is drawn again even
  // when nothing changed, so that the picture can move on to that copy.
  const bool upgrades = std::find(itemUnheld_.begin(), itemUnheld_.end(), true) != itemUnheld_.end();
  resampleBudget_ = kResamplePerFrame;
  if (onlyIfChanged && same && !upgrades) return false;

  ScreenFit f = ScreenFit::ForOutput(ow, oh);
  toOutput_ = f.LogicalToOutput();
  Rect pic = f.PictureRect();
  const SDL_Rect picClip{int(std::floor(pic.x)), int(std::floor(pic.y)), int(std::ceil(pic.width)), int(std::ceil(pic.height))};
  const SDL_Rect whole{0, 0, ow, oh};

  // The same items in the same order on a target that kept its pixels: only the boxes of
  // the changed items, where they were and where they are now, are drawn again.
  std::vector<SDL_Rect> areas{whole};
  bool partial = false;
  // Equal component lists also mean equal lengths, so the item vectors of the last frame can be
  // indexed with i below. Any insertion, removal or reordering fails this test and leads to a full
  // redraw.
  if (onlyIfChanged && keepsPixels_ && drawn_ && comps == itemComponents_ && ow == lastOutput_[0] &&
      oh == lastOutput_[1] && colors == lastColors_) {
    // Kept free of overlaps: add merges a new rect with each one it touches before storing it.
    std::vector<SDL_Rect> dirty;
    auto add = [&](SDL_Rect r) {
      if (!SDL_IntersectRect(&r, &whole, &r)) return;
      // Overlapping boxes become one, so no pixel is blended twice.
      for (bool merged = true; merged;) {
        // The union can reach a rect that was already passed over, so the search starts again
        // after each merge. Each merge removes one entry, so it ends. {0,0,10,10} added to
        // {5,5,10,10} leaves the single rect {0,0,15,15}.
        merged = false;
        for (size_t k = 0; k < dirty.size(); ++k)
          if (SDL_HasIntersection(&dirty[k], &r)) {
            SDL_UnionRect(&dirty[k], &r, &r);
            dirty.erase(dirty.begin() + long(k));
            merged = true;
            break;
          }
      }
      dirty.push_back(r);
    };
    for (size_t i = 0; i < items.size(); ++i) {
      // Drawn scaled last time only because its size was new: now the screen-sized copy.
      if (sigs[i] == itemSignatures_[i] && !itemUnheld_[i]) continue;
      // The old box goes in before it is overwritten, so that the place the item has left is
      // repainted too.
      add(itemBounds_[i]);
      box_[0] = box_[1] = 1e9f, box_[2] = box_[3] = -1e9f;
      exact_ = true;
      unheld_ = false;
      // A dry run through the normal drawing code: textures are still fetched and tinted, but
      // nothing reaches the target.
      measuring_ = true;
      DrawItemNow(items[i]);
      measuring_ = false;
      itemBounds_[i] = BoxRect(box_);
      itemExact_[i] = exact_;
      itemUnheld_[i] = unheld_;
      add(itemBounds_[i]);
    }
    // A scaled or turned copy cut by a clip samples its texture a little differently from
    // the whole copy, so such an item is redrawn whole when a changed box touches it.
    for (bool grown = true; grown;) {
      grown = false;
      for (size_t i = 0; i < items.size(); ++i) {
        if (itemExact_[i] || itemBounds_[i].w <= 0) continue;
        for (const SDL_Rect& d : dirty) {
          SDL_Rect both;
          // Nothing to do when the dirty box misses the item or already covers it completely.
          if (!SDL_IntersectRect(&d, &itemBounds_[i], &both) || SDL_RectEquals(&both, &itemBounds_[i])) continue;
          SDL_Rect clipped;
          // Dirty boxes are cut to the output, so an item hanging over the edge can only be
          // covered as far as it is visible. Without this test it would be added again on every
          // pass and the loop would never end.
          if (!SDL_IntersectRect(&itemBounds_[i], &whole, &clipped) || (SDL_IntersectRect(&d, &clipped, &both) && SDL_RectEquals(&both, &clipped))) continue;
          add(itemBounds_[i]);
          grown = true;
          // add has changed dirty, so the loop over it cannot go on.
          break;
        }
      }
    }
    long covered = 0;
    // A plain sum is the true area because the boxes do not overlap.
    for (const SDL_Rect& r : dirty) covered += long(r.w) * r.h;
    // From 85 percent of the output a full redraw is used instead; at 1000 x 1000 that is 850,000
    // pixels. With no dirty box at all, areas becomes empty and nothing is drawn, but Render still
    // returns true.
    partial = covered < long(ow) * oh * 85 / 100;
    if (partial) areas = std::move(dirty);
  }
  lastSignature_ = signature;
  lastOutput_[0] = ow, lastOutput_[1] = oh, lastColors_ = colors;
  drawn_ = true;
  itemSignatures_ = std::move(sigs);
  itemComponents_ = std::move(comps);
  // A full frame records its boxes afresh while drawing. An item that its clip hides completely
  // keeps these defaults. In a partial frame the measuring pass has already updated the entries.
  if (!partial) {
    itemBounds_.assign(items.size(), SDL_Rect{0, 0, 0, 0});
    itemExact_.assign(items.size(), true);
    itemUnheld_.assign(items.size(), false);
  }
  // Reset after the measuring pass, because the draw methods count there as well. In a partial
  // frame an item counts once for each area it is drawn in.
  lastDrawCount_ = 0;

  SDL_FRect picRect{pic.x, pic.y, pic.width, pic.height};
  for (const SDL_Rect& area : areas) {
    SDL_RenderSetClipRect(renderer_, partial ? &area : nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);  // opaque fills: plain stores
    SDL_SetRenderDrawColor(renderer_, letterbox.R8(), letterbox.G8(), letterbox.B8(), 255);
    // SDL_RenderClear ignores the clip and would wipe the parts that are meant to stay, so a
    // partial redraw fills its area instead.
    if (partial)
      SDL_RenderFillRect(renderer_, &area);
    else
      SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, background.R8(), background.G8(), background.B8(), 255);
    SDL_RenderFillRectF(renderer_, &picRect);
    // Blending comes back on for the items, since FillQuad draws translucent colours with this
    // mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_Rect limit = picClip;
    // An area that lies wholly in the bars needs only the letterbox fill.
    if (partial && !SDL_IntersectRect(&picClip, &area, &limit)) continue;
    // Matches no real clip, so the first item drawn in each area sets its own.
    SDL_Rect current{-1, -1, -1, -1};
    for (size_t i = 0; i < items.size(); ++i) {
      const DrawItem& item = items[i];
      if (partial && !SDL_HasIntersection(&itemBounds_[i], &limit)) continue;
      SDL_Rect want = limit;
      if (item.clipped) {
        want = OutputClip(toOutput_, item.clip);
        // An empty rect would switch clipping off in SDL: nothing of the item is visible.
        if (!SDL_IntersectRect(&want, &limit, &want)) continue;
      }
      // Neighbouring items often share a clip, so SDL is told only when it changes.
      if (!SDL_RectEquals(&want, &current)) {
        SDL_RenderSetClipRect(renderer_, &want);
        current = want;
      }
      box_[0] = box_[1] = 1e9f, box_[2] = box_[3] = -1e9f;
      exact_ = true;
      unheld_ = false;
      DrawItemNow(item);
      // The box is the item's full extent, not cut by its clip. Partial frames leave the entries
      // alone, as they were measured above.
      if (!partial) itemBounds_[i] = BoxRect(box_), itemExact_[i] = exact_, itemUnheld_[i] = unheld_;
    }
  }
  // No clip is left behind for whatever uses the SDL renderer next.
  SDL_RenderSetClipRect(renderer_, nullptr);
  return true;
}

// Serves both measuring and drawing. The kind decides which type the component pointer is cast to,
// so the two must agree.
void Renderer::DrawItemNow(const DrawItem& item) {
  switch (item.kind) {
    case DrawItem::Kind::Image: DrawImage(item); break;
    case DrawItem::Kind::Text: DrawText(item); break;
    case DrawItem::Kind::Shape: DrawShape(item); break;
    case DrawItem::Kind::Sprite: DrawSprite(item); break;
  }
}

// Clearing drawn_ rules out both the skipped frame and the partial redraw, so the next Render
// repaints the whole target.
void Renderer::Invalidate() { drawn_ = false; }

// Grows the current item's box. Callers start from an inverted box, so the first call sets all
// four sides.
void Renderer::Extend(float x0, float y0, float x1, float y1) {
  box_[0] = std::min(box_[0], x0), box_[1] = std::min(box_[1], y0);
  box_[2] = std::max(box_[2], x1), box_[3] = std::max(box_[3], y1);
}

// Draws one texture, or the part given by src, and records its box and whether a clip may cut it.
// Colour and alpha must already be set on the texture.
void Renderer::Put(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& where, double angle, bool mirrored, bool flipX, bool flipY) {
  int tw = 0, th = 0;
  if (src)
    tw = src->w, th = src->h;
  else
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  // A copy at the texture's own size up to float noise is placed on whole pixels: SDL's
  // software renderer truncates the rect, and 539.9999 wide would stretch 540 pixels into 539.
  SDL_FRect dst = where;
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  if (angle == 0 && near(dst.w, float(tw)) && near(dst.h, float(th)) && near(dst.x, std::round(dst.x)) &&
      near(dst.y, std::round(dst.y)))
    dst = SDL_FRect{std::round(dst.x), std::round(dst.y), float(tw), float(th)};
  const Placement p{dst, angle, mirrored, true};
  // The turned rect's bounding box.
  const float cx = p.dst.x + p.dst.w * 0.5f, cy = p.dst.y + p.dst.h * 0.5f;
  const double rad = p.angle * 3.14159265358979323846 / 180.0;
  const float c = float(std::fabs(std::cos(rad))), s = float(std::fabs(std::sin(rad)));
  // A 100 x 20 rect turned by 90 degrees has c = 0 and s = 1, which gives half extents of 10 and
  // 50.
  const float hw = 0.5f * (p.dst.w * c + p.dst.h * s), hh = 0.5f * (p.dst.w * s + p.dst.h * c);
  Extend(cx - hw, cy - hh, cx + hw, cy + hh);
  // A copy of the same size is a plain blit, which a clip cuts exactly.
  if (angle != 0 || mirrored != flipX || flipY || int(dst.w) != tw || int(dst.h) != th) exact_ = false;
  if (!measuring_) Copy(renderer_, t, src, p, flipX, flipY);
}

void Renderer::Present() { SDL_RenderPresent(renderer_); }

// Fills a local rect with one colour. Without a turn it is a plain rect, and a mirror makes no
// difference to a solid colour.
void Renderer::FillQuad(const Matrix2D& m, const Rect& r, Color c) {
  if (c.a <= 0) return;
  SDL_Color col{c.R8(), c.G8(), c.B8(), c.A8()};
  Placement p = Place(m, r);
  if (!p.ok) return;
  if (p.angle == 0) {
    Extend(p.dst.x, p.dst.y, p.dst.x + p.dst.w, p.dst.y + p.dst.h);
    if (measuring_) return;
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(renderer_, &p.dst);
  } else {
    // The corners go round the rect in order, so 0-1-2 and 0-2-3 are two triangles that share a
    // diagonal and cover it once.
    Vector2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      Vector2 q = m.Apply(pts[i]);
      v[i] = SDL_Vertex{{q.x, q.y}, col, {0, 0}};
      Extend(q.x, q.y, q.x, q.y);
    }
    // Set before the measuring return, so that the dry run learns it too.
    exact_ = false;
    if (measuring_) return;
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
  }
  ++lastDrawCount_;
}

void Renderer::DrawImage(const DrawItem& item) {
  auto* img = static_cast<Image*>(item.component);
  Matrix2D m = toOutput_ * item.toScreen;
  Rect r = item.rect;
  float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
  bool filled = img->type == Image::Type::Filled;
  if (filled && fill <= 0) return;
  SpriteLibrary& lib = SpriteLibrary::Get();
  // Without a usable sprite the image is a solid rect in its colour, cut down by the fill amount.
  if (img->sprite.empty() || !lib.Has(img->sprite)) {
    Rect q = r;
    if (filled && img->fillMethod == Image::FillMethod::Horizontal) {
      q.width = r.width * fill;
      // Origin 1 keeps the far end: with a width of 200 and a fill of 0.25, the 50 units that
      // remain sit at the right edge.
      if (img->fillOrigin == 1) q.x = r.xMax() - q.width;
    } else if (filled) {
      q.height = r.height * fill;
      if (img->fillOrigin == 1) q.y = r.yMax() - q.height;
    }
    FillQuad(m, q, img->color.WithAlpha(img->color.a * item.alpha));
    return;
  }
  Vector2 native = lib.Size(img->sprite);
  if (native.x <= 0 || native.y <= 0) return;
  // Fits the sprite inside the rect and centres it. A 50 x 50 sprite in a 200 x 100 rect gets k =
  // 2, so it is drawn 100 x 100 with 50 units free on either side.
  if (img->preserveAspect && r.width > 0 && r.height > 0) {
    float k = std::min(r.width / native.x, r.height / native.y);
    float w = native.x * k, h = native.y * k;
    r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }
  // Output pixels per sprite unit, from the more enlarged axis so that neither axis asks for too
  // little detail. A sprite 100 units wide shown 300 pixels wide needs 3.
  float pxPerUnit = std::max(std::fabs(r.width) * m.ScaleX() / native.x, std::fabs(r.height) * m.ScaleY() / native.y);
  const TextureCache::Tex* tex = textures_->Sprite(img->sprite, pxPerUnit);
  if (!tex) return;
  Tint(*tex, img->color, item.alpha);
  float sx = float(tex->width) / native.x, sy = float(tex->height) / native.y;  // texture px per unit

  if (img->type == Image::Type::Sliced) {
    SpriteBorder b = lib.Border(img->sprite);
    // Borders that do not fit are shrunk by one factor for both axes, so the corners keep their
    // proportions. Borders of 30 and 30 in a width of 40 give k = 2/3, so each takes 20 and the
    // middle column vanishes.
    float k = 1;
    if (b.left + b.right > r.width) k = std::min(k, r.width / std::max(b.left + b.right, 1e-3f));
    if (b.bottom + b.top > r.height) k = std::min(k, r.height / std::max(b.bottom + b.top, 1e-3f));
    // Local x / y cuts (y up) and texture x / y cuts (y down).
    float lx[4] = {r.x, r.x + b.left * k, r.xMax() - b.right * k, r.xMax()};
    float ly[4] = {r.y, r.y + b.bottom * k, r.yMax() - b.top * k, r.yMax()};
    int tx[4] = {0, int(std::lround(b.left * sx)), tex->width - int(std::lround(b.right * sx)), tex->width};
    // Runs from the texture's bottom edge to its top, so that index yi means the same row as in
    // ly. With a height of 90 and a bottom border of 10 texture pixels, row 0 reads from y = 80 to
    // 90.
    int ty[4] = {tex->height, tex->height - int(std::lround(b.bottom * sy)), int(std::lround(b.top * sy)), 0};
    for (int yi = 0; yi < 3; ++yi) {
      for (int xi = 0; xi < 3; ++xi) {
        Rect piece{lx[xi], ly[yi], lx[xi + 1] - lx[xi], ly[yi + 1] - ly[yi]};
        SDL_Rect src{tx[xi], ty[yi + 1], tx[xi + 1] - tx[xi], ty[yi] - ty[yi + 1]};
        // Columns or rows with no extent, such as a missing border, are left out.
        if (piece.width <= 0 || piece.height <= 0 || src.w <= 0 || src.h <= 0) continue;
        // Pieces overlap by a hair so no seam shows between them.
        Placement p = Place(m, piece);
        if (!p.ok) continue;
        p.dst.w += 0.5f;
        p.dst.h += 0.5f;
        Put(tex->texture, &src, p.dst, p.angle, p.mirrored, img->flipX, false);
      }
    }
    // The nine pieces count as one draw.
    ++lastDrawCount_;
    return;
  }

  if (!filled) {
    Placement whole = Place(m, r);
    if (!whole.ok) return;
    // Only an unfilled image can use the screen-sized copy, because a filled one needs just a part
    // of its texture. On false the scaled texture tinted above is used.
    if (PutAtScreenSize(img, img->sprite, whole.dst, whole.angle, whole.mirrored, img->color, item.alpha, img->flipX, false)) return;
  }
  SDL_Rect src{0, 0, tex->width, tex->height};
  if (filled && img->fillMethod == Image::FillMethod::Horizontal) {
    float w = r.width * fill;
    // The texture is cut by the same fraction as the rect, so filling uncovers the picture instead
    // of squeezing it. At least one pixel stays, so the source is never empty.
    int sw = std::max(1, int(std::lround(tex->width * fill)));
    if (img->fillOrigin == 1) {
      // The right edge has to be read before r.width is reduced.
      r.x = r.xMax() - w;
      src.x = tex->width - sw;
    }
    r.width = w;
    src.w = sw;
  } else if (filled) {
    float h = r.height * fill;
    int sh = std::max(1, int(std::lround(tex->height * fill)));
    if (img->fillOrigin == 1) {
      r.y = r.yMax() - h;
    } else {
      // Texture y runs down, so a fill from the bottom takes the last rows: with a height of 80
      // and a fill of 0.25, sh is 20 and src.y is 60.
      src.y = tex->height - sh;
    }
    r.height = h;
    src.h = sh;
  }
  Placement p = Place(m, r);
  if (!p.ok) return;
  Put(tex->texture, &src, p.dst, p.angle, p.mirrored, img->flipX, false);
  ++lastDrawCount_;
}

void Renderer::DrawText(const DrawItem& item) {
  auto* txt = static_cast<Text*>(item.component);
  if (txt->text.empty()) return;
  Matrix2D m = toOutput_ * item.toScreen;
  float sx = m.ScaleX(), sy = m.ScaleY();
  if (sx <= 0 || sy <= 0) return;
  const Rect& r = item.rect;
  // Text is rendered at its final pixel size rather than scaled afterwards, so the font size
  // follows the output scale, within 1 to 512.
  int px = std::clamp(int(std::lround(txt->fontSize * sy)), 1, 512);
  // A thin outline keeps at least one pixel, so it does not disappear on a small output.
  int outline = txt->outlineWidth > 0 ? std::max(1, int(std::lround(txt->outlineWidth * sy))) : 0;
  // Given in output pixels like the font size; 0 stands for no wrapping.
  int wrap = txt->wrap && r.width > 0 ? std::max(1, int(std::floor(r.width * sx))) : 0;
  const TextCache::Entry* e =
      texts_->Get(txt->text, px, txt->bold, txt->color, outline, txt->outlineColor, wrap, txt->alignment);
  if (!e) return;
  if (txt->shrinkToFit && r.width > 0 && r.height > 0) {
    // The first rendering serves to measure the text; if it is too big, it is rendered again
    // smaller. Text 300 pixels wide in a box of 150 gives k = 0.5, so size 31 becomes 15. Should
    // the second rendering fail, the first one is used.
    float k = std::min(r.width * sx / float(e->width), r.height * sy / float(e->height));
    if (k < 1) {
      int px2 = std::max(1, int(std::floor(px * k)));
      int out2 = outline > 0 ? std::max(1, int(std::lround(outline * k))) : 0;
      if (const auto* e2 = texts_->Get(txt->text, px2, txt->bold, txt->color, out2, txt->outlineColor, wrap, txt->alignment))
        e = e2;
    }
  }
  // Back to local units, so that the text can be aligned in the item's own rect before it is
  // placed.
  float bw = float(e->width) / sx, bh = float(e->height) / sy;
  float x = r.x + (r.width - bw) * 0.5f, y = r.y + (r.height - bh) * 0.5f;
  switch (txt->alignment) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: x = r.x; break;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: x = r.xMax() - bw; break;
    default: break;
  }
  switch (txt->alignment) {
    // Local y points up, so upper text ends at yMax and lower text starts at r.y. The middle
    // anchors keep the centred value from above.
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: y = r.yMax() - bh; break;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: y = r.y; break;
    default: break;
  }
  Placement p = Place(m, {x, y, bw, bh});
  if (!p.ok) return;
  if (p.angle == 0 && !p.mirrored) {  // whole pixels keep glyphs crisp
    p.dst.x = std::round(p.dst.x);
    p.dst.y = std::round(p.dst.y);
    // Taking the texture's own size undoes the rounding of the trip through local units, so Put
    // sees an unscaled copy.
    p.dst.w = float(e->width);
    p.dst.h = float(e->height);
  }
  // The text colour went into the rendering, so the texture is drawn untinted.
  SDL_SetTextureColorMod(e->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(e->texture, Color(0, 0, 0, txt->color.a * item.alpha).A8());
  Put(e->texture, nullptr, p.dst, p.angle, p.mirrored, false, false);
  ++lastDrawCount_;
}

void Renderer::DrawShape(const DrawItem& item) {
  auto* sh = static_cast<Shape*>(item.component);
  Matrix2D m = toOutput_ * item.toScreen;
  float sx = m.ScaleX(), sy = m.ScaleY();
  const Rect& r = item.rect;
  int w = int(std::lround(std::fabs(r.width) * sx)), h = int(std::lround(std::fabs(r.height) * sy));
  // Shapes that round to nothing are not drawn, nor are those over 8192 pixels on a side, which
  // bounds the raster made below.
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return;
  // The smaller scale is used for corner, outline and shadow, so they stay even on all sides when
  // the axes are scaled differently.
  float k = std::min(sx, sy);
  // Room around the body for the soft shadow: a shadow of 4 at scale 1.5 blurs by 6 pixels and
  // gets a margin of 15.
  int margin = sh->shadow > 0 ? int(std::ceil(sh->shadow * k * 2.5f)) : 0;
  float radius = sh->cornerRadius * k, outline = sh->outlineWidth * k, blur = sh->shadow * k;
  // Names the finished picture, so a new input to the lambda below must be added here, or shapes
  // that differ in it would share a texture. Lengths count in quarter pixels: radii of 2.3 and 2.4
  // both give 9.
  std::string key = std::to_string(int(sh->kind)) + ":" + std::to_string(w) + "x" + std::to_string(h) + ":" +
                    std::to_string(int(radius * 4)) + ":" + std::to_string(int(outline * 4)) + ":" +
                    std::to_string(int(blur * 4)) + ":" + ColorKey(sh->color) + ColorKey(sh->gradient ? sh->bottomColor : sh->color) +
                    ColorKey(sh->outlineColor);
  const Shape::Kind kind = sh->kind;
  // The body is rastered opaque and its alpha is applied when drawing, so a fade through
  // item.alpha needs no new texture.
  Color top = sh->color.WithAlpha(1), bottom = (sh->gradient ? sh->bottomColor : sh->color).WithAlpha(1);
  Color outlineColor = sh->outlineColor;
  // Captures plain copies of the values, not the component.
  const TextureCache::Tex* tex = textures_->Procedural(key, [=] {
    Raster ras(float(w + 2 * margin), float(h + 2 * margin), 1);
    float fx = float(margin), fy = float(margin), fw = float(w), fh = float(h);
    Sdf body = kind == Shape::Kind::RoundedRect ? Sdf::RoundRect(fx, fy, fw, fh, radius)
               : kind == Shape::Kind::Circle   ? Sdf::Circle({fx + fw / 2, fy + fh / 2}, std::min(fw, fh) / 2)
                                               : Sdf::Ellipse({fx + fw / 2, fy + fh / 2}, fw / 2, fh / 2);
    // The shadow goes in first so that the body covers it; it is shifted down by half the blur.
    if (blur > 0) ras.Shadow(body, Color(0, 0, 0, 0.35f), {0, blur * 0.5f}, blur);
    Paint paint = Paint::Vertical(fy, top, fy + fh, bottom);
    if (outline > 0) {
      // The whole body takes the outline colour, then a body shrunk by the outline width is
      // painted over it, which leaves a ring inside the shape's edge.
      ras.Fill(body, outlineColor);
      ras.Fill(body.Grown(-outline), paint);
    } else {
      ras.Fill(body, paint);
    }
    return ras.ToImage();
  });
  if (!tex) return;
  Rect big = r;
  if (margin > 0) {
    // The texture is larger than the shape, so the rect grows by the same margin in local units:
    // 15 pixels at scale 1.5 are 10 units per side. The sign makes a rect of negative width grow
    // outwards too.
    float mx = float(margin) / sx * (r.width < 0 ? -1.0f : 1.0f), my = float(margin) / sy;
    big = {r.x - mx, r.y - my, r.width + 2 * mx, r.height + 2 * my};
  }
  Placement p = Place(m, big);
  if (!p.ok) return;
  SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex->texture, Color(0, 0, 0, sh->color.a * item.alpha).A8());
  Put(tex->texture, nullptr, p.dst, p.angle, p.mirrored, false, false);
  ++lastDrawCount_;
}

void Renderer::DrawSprite(const DrawItem& item) {
  auto* sr = static_cast<SpriteRenderer*>(item.component);
  if (sr->sprite.empty()) return;
  SpriteLibrary& lib = SpriteLibrary::Get();
  Vector2 native = lib.Size(sr->sprite);
  if (native.x <= 0 || native.y <= 0) return;
  Matrix2D m = toOutput_ * item.toScreen;
  const Rect& r = item.rect;
  float pxPerUnit = std::max(std::fabs(r.width) * m.ScaleX() / native.x, std::fabs(r.height) * m.ScaleY() / native.y);
  Placement p = Place(m, r);
  if (!p.ok) return;
  // Tried before the general texture is fetched, so that one is requested only when the picture
  // has to be drawn scaled.
  if (PutAtScreenSize(sr, sr->sprite, p.dst, p.angle, p.mirrored, sr->color, item.alpha, sr->flipX, sr->flipY)) return;
  const TextureCache::Tex* tex = textures_->Sprite(sr->sprite, pxPerUnit);
  if (!tex) return;
  Tint(*tex, sr->color, item.alpha);
  Put(tex->texture, nullptr, p.dst, p.angle, p.mirrored, sr->flipX, sr->flipY);
  ++lastDrawCount_;
}

// Draws the sprite from a copy made at exactly its output size. False means that nothing was drawn
// and the caller must draw it scaled.
bool Renderer::PutAtScreenSize(const void* component, const std::string& sprite, const SDL_FRect& at, double angle,
                               bool mirrored, Color tint, float alpha, bool flipX, bool flipY) {
  if (!screenSized || angle != 0) return false;
  const int w = int(std::lround(at.w)), h = int(std::lround(at.h));
  if (w <= 0 || h <= 0) return false;
  // Only at a size held since an earlier frame: a picture that grows and shrinks every frame
  // (a breathing body, a zoom) would make a new texture each frame.
  const uint64_t size = (uint64_t(uint32_t(w)) << 32) | uint32_t(h);
  // try_emplace adds the size only for a component not seen yet; otherwise it points to the size
  // remembered earlier.
  auto [it, fresh] = heldSizes_.try_emplace(component, size);
  if (fresh || it->second != size) {
    // Entries are not removed one by one, so the map is emptied when it grows past 4096. That
    // costs the other pictures one more scaled draw. The iterator is invalid after this, hence the
    // lookup by key below.
    if (heldSizes_.size() > 4096) heldSizes_.clear();
    heldSizes_[component] = size;
    unheld_ = true;
    return false;
  }
  // Mirror and flips are built into the copy, which lets Put draw it as a plain blit that a clip
  // cuts exactly.
  const TextureCache::Tex* tex = textures_->SpriteSized(sprite, w, h, mirrored != flipX, flipY, &resampleBudget_);
  if (!tex) {
    unheld_ = true;  // the frame's budget for new copies is spent: the next frame makes it
    return false;
  }
  Tint(*tex, tint, alpha);
  const SDL_FRect dst{float(std::lround(at.x)), float(std::lround(at.y)), float(w), float(h)};
  Put(tex->texture, nullptr, dst, 0, false, false, false);
  ++lastDrawCount_;
  return true;
}

// Returns an empty image on failure. With an accelerated renderer, read before Present, because
// the back buffer need not survive it.
RgbaImage Renderer::ReadPixels() {
  int w = outputWidth(), h = outputHeight();
  RgbaImage img(w, h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), w * 4) != 0) return {};
  return img;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  RgbaImage img = ReadPixels();
  if (img.empty()) {
    Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
    return false;
  }
  // Every fourth byte from index 3 is alpha; it is set to opaque so that the PNG shows no
  // transparency left over from blending.
  for (size_t i = 3; i < size_t(img.width()) * size_t(img.height()) * 4; i += 4) img.data()[i] = 255;
  // The surface borrows the pixels of img and does not free them, so img must outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.data(), img.width(), img.height(), 32, img.width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  IMG_Init(IMG_INIT_PNG);
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("Screenshot could not be written to " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace plat
