#pragma once
#include <cstdint>
#include <functional>

#include "sdk/core/ORQService.h"
#include "sdk/liveops/LeaderboardRecords.h"

namespace orq {

// The permanent leaderboard: post the best score, read the global or country list.
class ORQLeaderboard {
 public:
  static void GetLeaderBoardGlobal(std::function<void(const LeaderboardInfo&)> onComplete, ErrorCallback errorCallback);
  static void GetLeaderBoardInCountry(std::function<void(const LeaderboardInfo&)> onComplete,
                                      ErrorCallback errorCallback);
  static void UpdateScore(int64_t score, std::function<void()> onComplete, ErrorCallback errorCallback);

  // The success handler of a list request (throws on an unreadable reply).
  static SuccessCallback<std::string> ListHandler(std::function<void(const LeaderboardInfo&)> onComplete);
};

}  // namespace orq
