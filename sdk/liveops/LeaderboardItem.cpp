/*
 * Unpacks one leaderboard entry, taking each field by its position.
 */
#include "sdk/liveops/LeaderboardItem.h"

#include <stdexcept>

#include "sdk/liveops/PackedText.h"

namespace orq {

LeaderboardItem LeaderboardItem::FromPacked(const std::string& text) {
  const auto f = PackedText::Split(text);
  // Must come before the indexing of f[0] to f[5] below.
  if (f.size() < 6) throw std::invalid_argument("leaderboard entry with fewer than six fields: " + text);
  LeaderboardItem item;
  item.countryCode = f[0];
  item.country = f[1];
  item.userId = f[2];
  item.userName = f[3];
  item.avatar = f[4];
  item.score = PackedText::ToInt64(f[5]);
  // The seventh field is optional, so its presence is tested before it is read.
  item.isSelf = f.size() >= 7 && f[6] == "0";
  return item;
}

}  // namespace orq
