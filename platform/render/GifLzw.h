#pragma once
// GIF's variable-length LZW: decoding the data of one frame into colour indices, and writing
// indices again in a plain form that any reader decodes the same way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class GifLzw {
 public:
  static constexpr int kMaxCodeBits = 12;

  // Exactly `pixels` indices: the decoded ones, then 0 where the data ends early, stops at an
  // end code or holds a code no encoder could have written. minCodeSize is 1 to 11.
  static std::vector<uint8_t> Decode(std::string_view data, int minCodeSize, size_t pixels);
  // The indices with minimum code size 8 (so any index fits) and a clear code before every
  // two, so the code table never grows past its first entry. No end code: a reader stops when
  // the frame is full, which is exactly where the data ends.
  static std::string Encode(const uint8_t* indices, size_t count);
};

}  // namespace plat
