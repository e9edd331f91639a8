#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orq {

// A leaderboard reply as the server sends it: the caller's own standing and packed entries.
class LeaderboardInfoRaw {
 public:
  std::string username;
  std::string avatar;
  int64_t score = 0;
  int32_t rank = 0;
  int32_t limit = 0;
  std::vector<std::string> leaderboard;

  // Throws on text that is not a JSON object.
  static LeaderboardInfoRaw Parse(std::string_view text);
};

}  // namespace orq
