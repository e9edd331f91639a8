#pragma once
#include <cstdint>
#include <string>

namespace orq {

// One player of a leaderboard, unpacked from "cc|country|userId|name|avatar|score[|self]".
class LeaderboardItem {
 public:
  std::string countryCode;
  std::string country;
  std::string userId;
  std::string userName;
  std::string avatar;
  int64_t score = 0;
  bool isSelf = false;

  // Throws std::invalid_argument for fewer than six fields. A score that is
  // not a number stays 0; isSelf is true when a seventh field is exactly "0".
  static LeaderboardItem FromPacked(const std::string& text);
};

}  // namespace orq
