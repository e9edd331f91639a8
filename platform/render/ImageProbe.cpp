#include "platform/render/ImageProbe.h"

#include <algorithm>
#include <cstdint>

namespace plat {
namespace {

uint8_t At(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }
int Be16(std::string_view b, size_t i) { return (At(b, i) << 8) | At(b, i + 1); }
int Le16(std::string_view b, size_t i) { return At(b, i) | (At(b, i + 1) << 8); }
uint32_t Be32(std::string_view b, size_t i) {
  return (uint32_t(At(b, i)) << 24) | (uint32_t(At(b, i + 1)) << 16) | (uint32_t(At(b, i + 2)) << 8) | At(b, i + 3);
}

void ProbePng(std::string_view b, ImageProbe& p) {
  p.frames = 1;
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return;
  uint32_t w = Be32(b, 16), h = Be32(b, 20);
  if (w > 0x7fffffff || h > 0x7fffffff) return;
  p.width = int(w);
  p.height = int(h);
}

// Finds markers the way libjpeg does: bytes before an 0xFF are skipped, so are repeated 0xFF
// and the stuffed pair FF 00; a frame header hidden behind such bytes is still read.
void ProbeJpeg(std::string_view b, ImageProbe& p) {
  p.frames = 1;
  size_t i = 2;
  for (;;) {
    while (i < b.size() && At(b, i) != 0xFF) ++i;
    while (i < b.size() && At(b, i) == 0xFF) ++i;
    if (i >= b.size()) return;
    uint8_t m = At(b, i++);
    if (m == 0x00) continue;                           // stuffed zero, not a marker
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;  // markers without a length
    if (m == 0xDA || m == 0xD9) return;                // scan or end before any frame header
    if (i + 2 > b.size()) return;
    int len = Be16(b, i);
    if (len < 2) return;
    bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (i + 7 > b.size()) return;
      p.height = Be16(b, i + 3);
      p.width = Be16(b, i + 5);
      return;
    }
    i += size_t(len);
  }
}

// Skips a chain of data sub-blocks; returns the index after the terminator or npos.
size_t SkipSubBlocks(std::string_view b, size_t i) {
  while (i < b.size()) {
    uint8_t len = At(b, i);
    i += 1 + len;
    if (len == 0) return i;
  }
  return std::string_view::npos;
}

// Walks every block as GifRewriter does (the decoder reads only its rewrite), so every frame
// that gets decoded is counted and sized here; bytes that start no block are skipped, not
// taken for the end.
void ProbeGif(std::string_view b, ImageProbe& p) {
  if (b.size() < 13) return;
  p.width = Le16(b, 6);
  p.height = Le16(b, 8);
  size_t i = 13;
  if (At(b, 10) & 0x80) i += 3u * (2u << (At(b, 10) & 7));
  while (i < b.size()) {
    uint8_t tag = At(b, i);
    if (tag == 0x3B) return;  // trailer
    if (tag == 0x21) {
      i = i + 2 <= b.size() ? SkipSubBlocks(b, i + 2) : std::string_view::npos;
    } else if (tag == 0x2C) {
      if (i + 10 > b.size()) return;
      // A frame larger than the canvas would be allocated at its own size.
      p.width = std::max(p.width, Le16(b, i + 5));
      p.height = std::max(p.height, Le16(b, i + 7));
      uint8_t packed = At(b, i + 9);
      i += 10;
      if (packed & 0x80) i += 3u * (2u << (packed & 7));
      ++p.frames;
      i = i + 1 <= b.size() ? SkipSubBlocks(b, i + 1) : std::string_view::npos;
    } else {
      ++i;
    }
    if (i == std::string_view::npos) return;
  }
}

}  // namespace

ImageProbe ImageProbe::Of(std::string_view b) {
  ImageProbe p;
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    p.format = Format::Png;
    ProbePng(b, p);
  } else if (b.size() >= 3 && At(b, 0) == 0xFF && At(b, 1) == 0xD8 && At(b, 2) == 0xFF) {
    p.format = Format::Jpeg;
    ProbeJpeg(b, p);
  } else if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
    p.format = Format::Gif;
    ProbeGif(b, p);
  }
  return p;
}

const char* ImageProbe::FormatName(Format f) {
  switch (f) {
    case Format::Png: return "PNG";
    case Format::Jpeg: return "JPEG";
    case Format::Gif: return "GIF";
    default: return "unknown";
  }
}

}  // namespace plat
