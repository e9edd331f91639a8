#pragma once
// The bytes of a GIF handed to SDL_image through reads that watch every image descriptor it
// takes. SDL_image reads a descriptor as one 9-byte read right after the ',' that starts it,
// and allocates the frame at that size before decoding it. Where an LZW stream ends early it
// scans on byte by byte for the next block, so it may find frames no block walk sees; the
// guard refuses such a frame by failing that read, before anything is allocated for it.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class GifReadGuard {
 public:
  GifReadGuard(std::string_view bytes, int maxSide, int64_t maxTotalPixels);
  GifReadGuard(const GifReadGuard&) = delete;
  GifReadGuard& operator=(const GifReadGuard&) = delete;

  // A fresh stream over the bytes; the caller closes it. nullptr when SDL is out of memory.
  SDL_RWops* Open();
  bool refused() const { return !reason_.empty(); }
  const std::string& reason() const { return reason_; }

 private:
  static Sint64 Size(SDL_RWops* rw);
  static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence);
  static size_t Read(SDL_RWops* rw, void* out, size_t size, size_t count);
  static size_t Write(SDL_RWops*, const void*, size_t, size_t) { return 0; }
  static int Close(SDL_RWops* rw);
  bool Admit(size_t at);

  std::string_view bytes_;
  int maxSide_;
  int64_t maxTotalPixels_;
  size_t pos_ = 0;
  bool afterComma_ = false;
  int frames_ = 0, widest_ = 0, tallest_ = 0;
  std::string reason_;
};

}  // namespace plat
