/*
 * Reads a leaderboard reply from JSON text, leaving its entries packed.
 */
#include "sdk/liveops/LeaderboardInfoRaw.h"

#include "sdk/core/JsonRead.h"

namespace orq {

LeaderboardInfoRaw LeaderboardInfoRaw::Parse(std::string_view text) {
  const auto j = jsonread::ParseObject(text);
  LeaderboardInfoRaw raw;
  jsonread::Read(j, "username", raw.username);
  jsonread::Read(j, "avatar", raw.avatar);
  jsonread::Read(j, "score", raw.score);
  jsonread::Read(j, "rank", raw.rank);
  jsonread::Read(j, "limit", raw.limit);
  // A missing or non-array list leaves leaderboard empty instead of failing.
  if (auto it = j.find("leaderboard"); it != j.end() && it->is_array()) {
    // Entries that are not strings become "", so the count and order still match the reply.
    for (const auto& e : *it) raw.leaderboard.push_back(e.is_string() ? e.get<std::string>() : std::string());
  }
  return raw;
}

}  // namespace orq
