/*
 * Measures how deeply a text nests in one pass without recursion, and parses it only when that
 * depth is allowed.
 */
#include "server/routes/JsonBody.h"

#include <nlohmann/json.hpp>

namespace orq_server {

std::size_t JsonBody::Depth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Siblings do not add up: [[1],[2]] has depth 2. With a limit of 64 the scan stops at 65.
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

template <class Json>
Json JsonBody::Parse(std::string_view text) {
  if (Depth(text) > kMaxDepth) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, false);
}

// The template body lives in this source file, so each Json type callers use must be instantiated
// here or linking fails.
template nlohmann::json JsonBody::Parse<nlohmann::json>(std::string_view);
template nlohmann::ordered_json JsonBody::Parse<nlohmann::ordered_json>(std::string_view);

}  // namespace orq_server
