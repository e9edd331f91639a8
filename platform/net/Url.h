#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class Url {
 public:
  // Percent-encodes everything but A-Z a-z 0-9 - _ . ~ (space -> %20), bytes as %XX uppercase.
  static std::string Encode(std::string_view text);
  // %XX -> byte; '+' -> space when plusIsSpace. A malformed escape is kept as is.
  static std::string Decode(std::string_view text, bool plusIsSpace = false);
  // "a=1&b=x%20y" from pairs (both sides encoded).
  static std::string BuildQuery(const std::vector<std::pair<std::string, std::string>>& params);
};

}  // namespace plat
