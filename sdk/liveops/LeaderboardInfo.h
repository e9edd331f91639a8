#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/liveops/LeaderboardInfoRaw.h"
#include "sdk/liveops/LeaderboardItem.h"

namespace orq {

// What callers receive: the raw reply with each entry unpacked, in reply order.
class LeaderboardInfo {
 public:
  std::string username;
  std::string avatar;
  int64_t score = 0;
  int32_t rank = 0;
  int32_t limit = 0;
  std::vector<LeaderboardItem> leaderboard;

  // Throws when an entry cannot be unpacked.
  static LeaderboardInfo FromRaw(const LeaderboardInfoRaw& raw);
};

}  // namespace orq
