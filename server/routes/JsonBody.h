#pragma once

#include <cstddef>
#include <string_view>

namespace orq_server {

// JSON sent by clients. nlohmann parses without recursion but serialises
// with one stack frame per level, so a value nested 100,000 deep parses fine
// and then overflows the stack when it is written back out; every route reads
// its body through here, which refuses such nesting before parsing.
class JsonBody {
 public:
  static constexpr std::size_t kMaxDepth = 64;

  // The deepest nesting of arrays and objects, counting stops past `limit`;
  // brackets inside strings do not count. Meaningful for valid JSON only.
  static std::size_t Depth(std::string_view text, std::size_t limit = kMaxDepth);
  // Discarded when the text is not JSON or nests deeper than kMaxDepth.
  // Json is nlohmann::json or nlohmann::ordered_json.
  template <class Json>
  static Json Parse(std::string_view text);
};

}  // namespace orq_server
