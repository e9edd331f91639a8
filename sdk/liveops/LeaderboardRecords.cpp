/*
 * Carries leaderboard data between JSON and the client's records. A reply goes through
 * LeaderboardInfoRaw::Parse, which leaves each entry as packed text, and then through
 * LeaderboardInfo::FromRaw, which unpacks them one by one with LeaderboardItem::FromPacked. Scores
 * go the other way through ToEngineJson.
 */
#include "sdk/liveops/LeaderboardRecords.h"

#include <stdexcept>

#include "platform/system/Json.h"
#include "sdk/liveops/PackedText.h"

namespace orq {

LeaderboardItem LeaderboardItem::FromPacked(const std::string& text) {
  const auto f = PackedText::Split(text);
  // Guards the fixed indexes below; the message carries the entry's text.
  if (f.size() < 6) throw std::invalid_argument("leaderboard entry with fewer than six fields: " + text);
  LeaderboardItem item;
  item.countryCode = f[0];
  item.country = f[1];
  item.userId = f[2];
  item.userName = f[3];
  item.avatar = f[4];
  item.score = PackedText::ToInt64(f[5]);
  // Only "0" marks the player's own entry; "1" or a missing field gives false.
  item.isSelf = f.size() >= 7 && f[6] == "0";
  return item;
}

LeaderboardInfoRaw LeaderboardInfoRaw::Parse(std::string_view text) {
  const auto j = plat::json::ParseObject(text);
  LeaderboardInfoRaw raw;
  plat::json::ReadLenient(j, "username", raw.username);
  plat::json::ReadLenient(j, "avatar", raw.avatar);
  plat::json::ReadLenient(j, "score", raw.score);
  plat::json::ReadLenient(j, "rank", raw.rank);
  plat::json::ReadLenient(j, "limit", raw.limit);
  if (auto it = j.find("leaderboard"); it != j.end() && it->is_array()) {
    // A non-string entry is kept as "" so that later entries do not move up.
    for (const auto& e : *it) raw.leaderboard.push_back(e.is_string() ? e.get<std::string>() : std::string());
  }
  return raw;
}

LeaderboardInfo LeaderboardInfo::FromRaw(const LeaderboardInfoRaw& raw) {
  LeaderboardInfo info;
  info.username = raw.username;
  info.avatar = raw.avatar;
  info.score = raw.score;
  info.rank = raw.rank;
  info.limit = raw.limit;
  // An exception here discards the entries already unpacked, so callers get the full list or none.
  for (const auto& packed : raw.leaderboard) info.leaderboard.push_back(LeaderboardItem::FromPacked(packed));
  return info;
}

std::string LeaderboardUpdateScoreRequest::ToEngineJson() const {
  return "{\"score\":" + std::to_string(score) + "}";
}

}  // namespace orq
