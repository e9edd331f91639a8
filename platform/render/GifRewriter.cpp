/*
 * Rebuilds a GIF so that its frame data is complete and plainly coded. Rewrite copies the header
 * and global colour table, then walks the blocks, keeping graphic controls and frames and dropping
 * other extensions and stray bytes. Each kept frame is decoded to a full set of indices and
 * encoded again. A file cut off midway still yields the frames before the cut.
 */
#include "platform/render/GifRewriter.h"

#include <cstdint>
#include <vector>

#include "platform/render/GifLzw.h"

namespace plat {
namespace {

uint8_t At(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }
int Le16(std::string_view b, size_t i) { return At(b, i) | (At(b, i + 1) << 8); }
// The low three bits give the table size: 7 means 2 << 7 = 256 colours of 3 bytes, 768 in all.
// Without the top bit there is no table.
size_t TableBytes(uint8_t flags) { return flags & 0x80 ? 3u * (2u << (flags & 7)) : 0; }

// The data of a chain of sub-blocks starting at i; i ends after the terminator (or at the end).
std::string SubBlocks(std::string_view b, size_t& i) {
  std::string data;
  while (i < b.size()) {
    size_t len = At(b, i++);
    if (len == 0) break;
    data.append(b.substr(i, len));
    // A length byte may promise more than is left; substr shortens the copy, and i is pulled back
    // after the loop.
    i += len;
  }
  if (i > b.size()) i = b.size();
  return data;
}

// Cuts the data into pieces of at most 255 bytes, the most a length byte can state: 600 bytes
// become 255, 255 and 90, then the zero terminator.
void AppendSubBlocks(std::string& out, std::string_view data) {
  for (size_t i = 0; i < data.size(); i += 255) {
    size_t n = std::min<size_t>(255, data.size() - i);
    out += char(n);
    out.append(data.substr(i, n));
  }
  out += '\0';
}

}  // namespace

size_t GifRewriter::PixelsRead(int w, int h, bool interlaced) {
  if (!interlaced) return size_t(w) * size_t(h);
  // SDL_image's row walk: passes start at rows 0, 4, 2, 1 and step 8, 8, 4, 2; it stops as soon
  // as a pass would start below the frame.
  static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  // With h 3, the second pass would start at row 4, so the walk ends after one row; from h 5 on,
  // all rows are counted.
  size_t rows = 0;
  for (int pass = 0; pass < 4; ++pass) {
    if (kStart[pass] >= h) break;
    for (int y = kStart[pass]; y < h; y += kStep[pass]) ++rows;
  }
  return rows * size_t(w);
}

std::optional<std::string> GifRewriter::Rewrite(std::string_view b, const Limits& limits, std::string* error) {
  auto fail = [error](std::string text) -> std::optional<std::string> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  // 13 bytes are the 6-byte signature and the 7-byte screen descriptor.
  if (b.size() < 13 || (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a"))
    return fail("image refused: damaged GIF header");
  size_t i = 13 + TableBytes(At(b, 10));
  if (i > b.size()) return fail("image refused: damaged GIF header");
  std::string out = "GIF89a";
  out.append(b.substr(6, i - 6));
  int frames = 0;
  int64_t pixels = 0;
  while (i < b.size() && frames < limits.maxFrames) {
    uint8_t tag = At(b, i);
    if (tag == 0x3B) break;
    if (tag == 0x21) {
      if (i + 2 > b.size()) break;
      uint8_t label = At(b, i + 1);
      i += 2;
      std::string data = SubBlocks(b, i);
      if (label == 0xF9) {  // graphic control: disposal, delay, transparent index
        // Pads or cuts to the four bytes that the length written next announces.
        data.resize(4, '\0');
        out += "\x21\xF9\x04";
        out += data;
        out += '\0';
      }
      continue;
    }
    if (tag != 0x2C) {  // a stray byte
      ++i;
      continue;
    }
    // Ten descriptor bytes plus the code size byte; the second check adds the local colour table
    // between them.
    if (i + 11 > b.size()) break;
    const int w = Le16(b, i + 5), h = Le16(b, i + 7);
    const uint8_t flags = At(b, i + 9);
    const size_t table = TableBytes(flags);
    if (i + 10 + table + 1 > b.size()) break;
    std::string_view head = b.substr(i, 10 + table);
    const int minCodeSize = At(b, i + 10 + table);
    i += 10 + table + 1;
    std::string data = SubBlocks(b, i);
    // SDL_image allocates nothing for these either.
    if (w == 0 || h == 0 || minCodeSize < 1 || minCodeSize >= GifLzw::kMaxCodeBits) continue;
    // Summed in 64 bits and checked before Decode allocates w * h bytes.
    pixels += int64_t(w) * h;
    if (w > limits.maxSide || h > limits.maxSide)
      return fail("image refused: GIF frame " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                  std::to_string(limits.maxSide) + "x" + std::to_string(limits.maxSide));
    if (pixels > limits.maxTotalPixels) return fail("image refused: GIF frames are too many pixels");
    std::vector<uint8_t> indices = GifLzw::Decode(data, minCodeSize, size_t(w) * size_t(h));
    out.append(head);
    // Must stay 8, the minimum code size Encode writes for. The copied head keeps its interlace
    // flag, and the indices stay in stream order, so the rows still match.
    out += char(8);
    AppendSubBlocks(out, GifLzw::Encode(indices.data(), PixelsRead(w, h, (flags & 0x40) != 0)));
    ++frames;
  }
  if (frames == 0) return fail("image could not be decoded: no GIF frame with pixels");
  out += char(0x3B);
  return out;
}

}  // namespace plat
