#include "platform/render/GifLzw.h"

#include <algorithm>
#include <array>

namespace plat {
namespace {

class BitReader {
 public:
  explicit BitReader(std::string_view data) : data_(data) {}
  // The next code of `bits` bits, least significant first; -1 at the end of the data.
  int Read(int bits) {
    while (count_ < bits) {
      if (pos_ >= data_.size()) return -1;
      acc_ |= uint32_t(uint8_t(data_[pos_++])) << count_;
      count_ += 8;
    }
    int code = int(acc_ & ((1u << bits) - 1));
    acc_ >>= bits;
    count_ -= bits;
    return code;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
  uint32_t acc_ = 0;
  int count_ = 0;
};

}  // namespace

std::vector<uint8_t> GifLzw::Decode(std::string_view data, int minCodeSize, size_t pixels) {
  constexpr int kTable = 1 << kMaxCodeBits;
  std::vector<uint8_t> out;
  out.reserve(pixels);
  // Every entry extends an older one, so following prefixes always ends at a literal.
  std::array<uint16_t, kTable> prefix{}, length{};
  std::array<uint8_t, kTable> suffix{}, first{};
  const int clear = 1 << minCodeSize, end = clear + 1;
  for (int c = 0; c < clear; ++c) {
    suffix[size_t(c)] = first[size_t(c)] = uint8_t(c);
    length[size_t(c)] = 1;
  }
  int bits = minCodeSize + 1, next = clear + 2, prev = -1;
  std::array<uint8_t, kTable> text{};
  BitReader in(data);
  while (out.size() < pixels) {
    int code = in.Read(bits);
    if (code < 0 || code == end) break;
    if (code == clear) {
      bits = minCodeSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    // Entries below `next` are all set since the last clear; `next` itself only follows a code.
    if (code > next || (code == next && prev < 0)) break;
    // The string of `code`; the one code not in the table yet is prev's string plus its first index.
    int n = 0;
    if (code == next) {
      n = length[size_t(prev)] + 1;
      text[size_t(n - 1)] = first[size_t(prev)];
      for (int c = prev, i = n - 2; i >= 0; c = prefix[size_t(c)], --i) text[size_t(i)] = suffix[size_t(c)];
    } else {
      n = length[size_t(code)];
      for (int c = code, i = n - 1; i >= 0; c = prefix[size_t(c)], --i) text[size_t(i)] = suffix[size_t(c)];
    }
    out.insert(out.end(), text.begin(), text.begin() + std::min<size_t>(size_t(n), pixels - out.size()));
    if (prev >= 0 && next < kTable) {
      prefix[size_t(next)] = uint16_t(prev);
      suffix[size_t(next)] = text[0];
      first[size_t(next)] = first[size_t(prev)];
      length[size_t(next)] = uint16_t(length[size_t(prev)] + 1);
      ++next;
      if (next >= (1 << bits) && bits < kMaxCodeBits) ++bits;
    }
    prev = code;
  }
  out.resize(pixels, 0);
  return out;
}

std::string GifLzw::Encode(const uint8_t* indices, size_t count) {
  constexpr int kBits = 9, kClear = 256;
  std::string out;
  out.reserve(count * 14 / 8 + 2);
  uint32_t acc = 0;
  int filled = 0;
  auto emit = [&](int code) {
    acc |= uint32_t(code) << filled;
    filled += kBits;
    while (filled >= 8) {
      out += char(acc & 0xff);
      acc >>= 8;
      filled -= 8;
    }
  };
  for (size_t i = 0; i < count; ++i) {
    if (i % 2 == 0) emit(kClear);
    emit(indices[i]);
  }
  if (filled > 0) out += char(acc & 0xff);
  return out;
}

}  // namespace plat
