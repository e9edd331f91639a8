/*
 * Serves a GIF from memory through SDL stream callbacks and checks frame sizes on the way. Read
 * notices a single ',' byte, and if a 9-byte read follows, Admit judges it before a byte is
 * copied. Once a reason is set, all further reads return 0. The stream points back at the guard,
 * so the guard and the viewed bytes must outlive it.
 */
#include "platform/render/GifReadGuard.h"

#include <algorithm>
#include <cstring>

namespace plat {

GifReadGuard::GifReadGuard(std::string_view bytes, int maxSide, int64_t maxTotalPixels)
    : bytes_(bytes), maxSide_(maxSide), maxTotalPixels_(maxTotalPixels) {}

SDL_RWops* GifReadGuard::Open() {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = &GifReadGuard::Size;
  rw->seek = &GifReadGuard::Seek;
  rw->read = &GifReadGuard::Read;
  rw->write = &GifReadGuard::Write;
  rw->close = &GifReadGuard::Close;
  rw->hidden.unknown.data1 = this;
  // Only the position starts over; frame counts and a refusal carry on into the next stream.
  pos_ = 0;
  afterComma_ = false;
  return rw;
}

Sint64 GifReadGuard::Size(SDL_RWops* rw) {
  return Sint64(static_cast<GifReadGuard*>(rw->hidden.unknown.data1)->bytes_.size());
}

Sint64 GifReadGuard::Seek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* g = static_cast<GifReadGuard*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(g->pos_) : Sint64(g->bytes_.size());
  Sint64 to = base + offset;
  // The end itself is a valid position, and pos_ never passes it, so the subtraction in Read
  // cannot wrap around.
  if (to < 0 || to > Sint64(g->bytes_.size())) return SDL_SetError("seek outside the GIF");
  g->pos_ = size_t(to);
  return to;
}

size_t GifReadGuard::Read(SDL_RWops* rw, void* out, size_t size, size_t count) {
  auto* g = static_cast<GifReadGuard*>(rw->hidden.unknown.data1);
  if (size == 0 || count == 0 || g->refused()) return 0;
  if (size == 9 && count == 1 && g->afterComma_ && !g->Admit(g->pos_)) return 0;
  // Only whole elements are delivered: with 10 bytes left, a request for 3 of size 4 yields 2.
  size_t whole = std::min(count, (g->bytes_.size() - g->pos_) / size);
  std::memcpy(out, g->bytes_.data() + g->pos_, whole * size);
  g->pos_ += whole * size;
  // A read of nothing or of more than one byte clears the flag; the size test also keeps pos_ - 1
  // in range.
  g->afterComma_ = size * whole == 1 && g->bytes_[g->pos_ - 1] == ',';
  return whole;
}

int GifReadGuard::Close(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// The descriptor at `at`: left, top, width, height (little-endian), flags.
bool GifReadGuard::Admit(size_t at) {
  if (at + 9 > bytes_.size()) return true;  // a short read fails on its own
  auto le16 = [&](size_t i) { return int(uint8_t(bytes_[i])) | (int(uint8_t(bytes_[i + 1])) << 8); };
  int w = le16(at + 4), h = le16(at + 6);
  ++frames_;
  widest_ = std::max(widest_, w);
  tallest_ = std::max(tallest_, h);
  if (w > maxSide_ || h > maxSide_)
    reason_ = "image refused: GIF frame " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
              std::to_string(maxSide_) + "x" + std::to_string(maxSide_);
  else if (int64_t(frames_) * widest_ * tallest_ > maxTotalPixels_)
    reason_ = "image refused: " + std::to_string(frames_) + " GIF frames of up to " + std::to_string(widest_) + "x" +
              std::to_string(tallest_) + " are too many pixels";
  return reason_.empty();
}

}  // namespace plat
