/*
 * Turns PNG, JPEG and GIF bytes into RGBA images, refusing oversized input in stages. Both entry
 * points probe the header and run Check before any decoder sees the bytes; GIFs are then rewritten
 * under the same limits, and ToRgba measures the decoded surface again. SDL objects stay inside
 * this code and are freed here, while callers receive copied pixels.
 */
#include "platform/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "platform/render/GifRewriter.h"
#include "platform/render/ImageProbe.h"

namespace plat {
namespace {

// Returns false so that a check can set the message and refuse in one statement; a null error
// simply drops the text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Header checks shared by both entry points.
bool Check(std::string_view bytes, const ImageProbe& p, std::string* error) {
  if (bytes.empty()) return Fail(error, "image refused: no bytes");
  if (p.format == ImageProbe::Format::Unknown) return Fail(error, "image refused: not a PNG, JPEG or GIF file");
  if (!p.sizeKnown())
    return Fail(error, std::string("image refused: damaged ") + ImageProbe::FormatName(p.format) + " header");
  if (p.width > ImageDecoder::kMaxSide || p.height > ImageDecoder::kMaxSide)
    return Fail(error, "image refused: " + SizeText(p.width, p.height) + " is larger than " +
                           SizeText(ImageDecoder::kMaxSide, ImageDecoder::kMaxSide));
  int64_t frames = p.frames > 0 ? p.frames : 1;
  // The 64-bit frame count comes first, so the whole product is 64-bit. Four frames of 4096x4096
  // make exactly the limit and pass; a fifth is refused.
  if (frames * p.width * p.height > ImageDecoder::kMaxTotalPixels)
    return Fail(error, "image refused: " + std::to_string(frames) + " frames of " + SizeText(p.width, p.height) +
                           " are too many pixels");
  return true;
}

// The surface passed in stays the caller's to free; only the converted copy is released here.
std::optional<RgbaImage> ToRgba(SDL_Surface* s, std::string* error) {
  if (s->w > ImageDecoder::kMaxSide || s->h > ImageDecoder::kMaxSide) {
    Fail(error, "image refused: decoded " + SizeText(s->w, s->h) + " is too large");
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    Fail(error, std::string("image conversion failed: ") + SDL_GetError());
    return std::nullopt;
  }
  RgbaImage out(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copies row by row because a surface's pitch can be larger than width * 4, and that padding
  // must not end up in the image.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

// SDL_image reads a GIF only as we rewrote it (see GifRewriter).
std::optional<std::string> CleanGif(std::string_view bytes, int maxFrames, std::string* error) {
  return GifRewriter::Rewrite(bytes, {maxFrames, ImageDecoder::kMaxSide, ImageDecoder::kMaxTotalPixels}, error);
}

// The caller owns the returned surface and must have checked that the size fits an int.
SDL_Surface* LoadStill(std::string_view bytes, ImageProbe::Format f, std::string* error) {
  // Declared outside the branch because bytes is pointed at it, and the stream reads that memory
  // without copying it.
  std::optional<std::string> gif;
  if (f == ImageProbe::Format::Gif) {
    gif = CleanGif(bytes, 1, error);
    if (!gif) return nullptr;
    bytes = *gif;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = nullptr;
  // The decoder of the detected format only: no guessing among every loader SDL_image has.
  switch (f) {
    case ImageProbe::Format::Png: s = IMG_LoadPNG_RW(rw); break;
    case ImageProbe::Format::Jpeg: s = IMG_LoadJPG_RW(rw); break;
    case ImageProbe::Format::Gif: s = IMG_LoadGIF_RW(rw); break;
    default: break;
  }
  // The loaders leave the stream open, so it is closed here whether or not decoding worked.
  SDL_RWclose(rw);
  if (!s) Fail(error, std::string("image could not be decoded: ") + IMG_GetError());
  return s;
}

// Cheap after the first call; repeated because another part may have called IMG_Quit.
void InitCodecs() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

}  // namespace

std::optional<RgbaImage> ImageDecoder::Decode(std::string_view bytes, std::string* error) {
  ImageProbe p = ImageProbe::Of(bytes);
  // One frame is decoded, so the frame count does not matter here.
  p.frames = 1;
  if (!Check(bytes, p, error)) return std::nullopt;
  if (bytes.size() > size_t(INT32_MAX)) {
    Fail(error, "image refused: file too large");
    return std::nullopt;
  }
  InitCodecs();
  SDL_Surface* s = LoadStill(bytes, p.format, error);
  if (!s) return std::nullopt;
  // The pixels are copied out, so the surface can be freed on success and failure alike.
  auto out = ToRgba(s, error);
  SDL_FreeSurface(s);
  return out;
}

std::optional<ImageDecoder::Frames> ImageDecoder::DecodeFrames(std::string_view bytes, std::string* error) {
  ImageProbe p = ImageProbe::Of(bytes);
  // Unknown formats take this path too, and Decode supplies their refusal message.
  if (p.format != ImageProbe::Format::Gif) {
    auto still = Decode(bytes, error);
    if (!still) return std::nullopt;
    Frames f;
    f.images.push_back(std::move(*still));
    f.delaysMs.push_back(kDefaultFrameMs);
    return f;
  }
  // Unlike in Decode, the probed frame count is kept, so the pixel limit applies to the whole
  // animation.
  if (!Check(bytes, p, error)) return std::nullopt;
  if (bytes.size() > size_t(INT32_MAX)) {
    Fail(error, "image refused: file too large");
    return std::nullopt;
  }
  InitCodecs();
  // The frame count is left practically open; the total pixel limit is what bounds an animation.
  // The string must outlive the load below.
  std::optional<std::string> gif = CleanGif(bytes, INT32_MAX, error);
  if (!gif) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(gif->data(), int(gif->size()));
  IMG_Animation* anim = rw ? IMG_LoadGIFAnimation_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!anim || anim->count <= 0) {
    if (anim) IMG_FreeAnimation(anim);
    Fail(error, std::string("image could not be decoded: ") + IMG_GetError());
    return std::nullopt;
  }
  Frames f;
  for (int i = 0; i < anim->count; ++i) {
    auto img = ToRgba(anim->frames[i], error);
    // One frame that cannot be converted discards the whole animation.
    if (!img) {
      IMG_FreeAnimation(anim);
      return std::nullopt;
    }
    f.images.push_back(std::move(*img));
    // Zero or negative delays become 100 ms, which keeps the promise that each delay is above 0.
    f.delaysMs.push_back(anim->delays[i] > 0 ? anim->delays[i] : kDefaultFrameMs);
  }
  IMG_FreeAnimation(anim);
  return f;
}

}  // namespace plat
