/*
 * Copies the caller's own standing and unpacks the entries in order; one entry that FromPacked
 * rejects makes the whole conversion throw.
 */
#include "sdk/liveops/LeaderboardInfo.h"

namespace orq {

LeaderboardInfo LeaderboardInfo::FromRaw(const LeaderboardInfoRaw& raw) {
  LeaderboardInfo info;
  info.username = raw.username;
  info.avatar = raw.avatar;
  info.score = raw.score;
  info.rank = raw.rank;
  info.limit = raw.limit;
  for (const auto& packed : raw.leaderboard) info.leaderboard.push_back(LeaderboardItem::FromPacked(packed));
  return info;
}

}  // namespace orq
