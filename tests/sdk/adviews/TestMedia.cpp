/*
 * Builds small picture files in memory for the tests, from a function that gives each pixel's
 * colour or from lists of colours and indices. PNG, JPEG and BMP are painted onto an SDL surface
 * and saved through Encode, which turns failures into exceptions. The GIFs are written byte by
 * byte instead, which gives control over canvas size, delays and code stream. Gif makes animations
 * with a trivial code stream, while LzwGif compresses a single frame with a growing code table.
 */
#include "TestMedia.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <stdexcept>

namespace orq::test {
namespace {

// The caller owns the surface and must free it. RGBA32 means the bytes lie in memory as R, G, B, A
// on any platform, so they can be written one by one from a 0xRRGGBBAA colour.
SDL_Surface* Surface(int w, int h, const TestMedia::Pixel& px) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(SDL_GetError());
  for (int y = 0; y < h; ++y) {
    // Rows are found through the pitch, since SDL may pad them beyond 4 * w bytes.
    auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < w; ++x) {
      uint32_t c = px(x, y);
      row[x * 4 + 0] = uint8_t(c >> 24);
      row[x * 4 + 1] = uint8_t(c >> 16);
      row[x * 4 + 2] = uint8_t(c >> 8);
      row[x * 4 + 3] = uint8_t(c);
    }
  }
  return s;
}

// `save` writes the surface to the stream and returns 0 on success.
template <class Save>
std::string Encode(int w, int h, const TestMedia::Pixel& px, Save save) {
  SDL_Surface* s = Surface(w, h, px);
  // A memory stream cannot grow, so the buffer is sized generously up front: a 4x4 picture gets 96
  // + 65536 bytes. The fixed part covers headers that outweigh tiny pictures.
  std::string buf(size_t(w) * size_t(h) * 6 + 65536, '\0');
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
  int rc = save(s, rw);
  // The position after saving is the file's length. It has to be read before the stream is closed,
  // which is why the savers are told, with a 0 argument, not to close it.
  Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  // Thrown only after the stream and surface are released, so a failed save leaks neither.
  if (rc != 0 || size <= 0) throw std::runtime_error(std::string("encoding failed: ") + SDL_GetError());
  buf.resize(size_t(size));
  return buf;
}

void Le16(std::string& out, int v) {
  out.push_back(char(v & 0xff));
  out.push_back(char((v >> 8) & 0xff));
}

}  // namespace

std::string TestMedia::Png(int w, int h, const Pixel& px) {
  return Encode(w, h, px, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

std::string TestMedia::Jpeg(int w, int h, const Pixel& px) {
  // Quality 95 is still lossy and JPEG has no alpha, so compare decoded colours with a tolerance.
  return Encode(w, h, px, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, 95); });
}

std::string TestMedia::Bmp(int w, int h, const Pixel& px) {
  return Encode(w, h, px, [](SDL_Surface* s, SDL_RWops* rw) { return SDL_SaveBMP_RW(s, rw, 0); });
}

std::string TestMedia::Gif(int w, int h, const std::vector<GifFrame>& frames, int canvasW, int canvasH) {
  std::string out = "GIF89a";
  // A canvas side of 0 or less falls back to the frame's own side. A larger canvas lets a tiny
  // file announce a huge picture.
  Le16(out, canvasW > 0 ? canvasW : w);
  Le16(out, canvasH > 0 ? canvasH : h);
  out += char(0xF1);  // global table of 4 colours
  out += '\0';
  out += '\0';
  for (size_t i = 0; i < 4; ++i) {
    // Entry i is the colour of frame i; unused entries are black.
    uint32_t c = i < frames.size() ? frames[i].rgb : 0;
    out += char(c >> 16);
    out += char(c >> 8);
    out += char(c);
  }
  for (size_t f = 0; f < frames.size(); ++f) {
    out += "\x21\xF9\x04";
    out += char(0x04);  // keep the frame (no disposal)
    Le16(out, frames[f].delayCs);
    out += '\0';
    out += '\0';
    out += char(0x2C);
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, w);
    Le16(out, h);
    out += '\0';
    // LZW without compression: 3-bit codes, a clear code before every two pixels so the
    // code table never grows past 3 bits.
    const int index = int(f % 4);
    std::string data;
    uint32_t acc = 0;
    int bits = 0;
    // Codes are packed from the lowest bit up. One pixel of colour 0 gives clear (4), 0, end (5),
    // that is 4 + (5 << 6) = 0x144, stored as the bytes 44 01.
    auto emit = [&](int code) {
      acc |= uint32_t(code) << bits;
      bits += 3;
      while (bits >= 8) {
        data += char(acc & 0xff);
        acc >>= 8;
        bits -= 8;
      }
    };
    for (int p = 0; p < w * h; ++p) {
      if (p % 2 == 0) emit(4);
      emit(index);
    }
    emit(5);
    if (bits > 0) data += char(acc & 0xff);
    out += char(2);  // minimum code size
    // GIF data goes in sub-blocks of at most 255 bytes, each led by its length; the zero byte
    // after the loop ends the list.
    for (size_t i = 0; i < data.size(); i += 255) {
      size_t n = std::min<size_t>(255, data.size() - i);
      out += char(n);
      out += data.substr(i, n);
    }
    out += '\0';
  }
  out += char(0x3B);
  return out;
}

// Needs w * h indices, row by row and at least one, since the first is read before the loop.
std::string TestMedia::LzwGif(int w, int h, const std::vector<uint8_t>& indices) {
  std::string out = "GIF89a";
  Le16(out, w);
  Le16(out, h);
  out += char(0xF7);  // global table of 256 colours
  out += '\0';
  out += '\0';
  for (int i = 0; i < 256; ++i) {
    uint32_t c = GreyRamp(i);
    out += char(c >> 24);
    out += char(c >> 16);
    out += char(c >> 8);
  }
  out += char(0x2C);
  Le16(out, 0);
  Le16(out, 0);
  Le16(out, w);
  Le16(out, h);
  out += '\0';
  constexpr int kClear = 256, kEnd = 257;
  std::string data;
  uint32_t acc = 0;
  int filled = 0, bits = 9, next = kEnd + 1;
  auto emit = [&](int code) {
    acc |= uint32_t(code) << filled;
    filled += bits;
    while (filled >= 8) {
      data += char(acc & 0xff);
      acc >>= 8;
      filled -= 8;
    }
  };
  // Maps a known string's code plus the next pixel to the code of the longer string. For pixels 7,
  // 7, 7 the output is clear, 7, 258, end: the first pair defines 258 and the last two pixels use
  // it.
  std::map<std::pair<int, int>, int> table;
  emit(kClear);
  int current = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    auto it = table.find({current, indices[i]});
    if (it != table.end()) {
      current = it->second;
      continue;
    }
    emit(current);
    // Tested before the new code is handed out, because a decoder's table runs one entry behind.
    // Codes become 10 bits wide as 512 is about to be assigned.
    if (next >= (1 << bits) && bits < 12) ++bits;
    if (next >= 4095) {
      // The clear code still goes out at the old width; only then do both sides return to 9 bits
      // and an empty table.
      emit(kClear);
      table.clear();
      next = kEnd + 1;
      bits = 9;
    } else {
      table[{current, indices[i]}] = next++;
    }
    current = indices[i];
  }
  emit(current);
  emit(kEnd);
  if (filled > 0) data += char(acc & 0xff);
  out += char(8);
  for (size_t i = 0; i < data.size(); i += 255) {
    size_t n = std::min<size_t>(255, data.size() - i);
    out += char(n);
    out += data.substr(i, n);
  }
  out += '\0';
  out += char(0x3B);
  return out;
}

}  // namespace orq::test
