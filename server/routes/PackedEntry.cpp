/*
 * Builds one "|"-separated line per player, passing the text fields through Clean before joining
 * so the separators stay unambiguous.
 */
#include "server/routes/PackedEntry.h"

namespace orq_server {

// Works on a copy and keeps the length: "a|b" becomes "a/b".
std::string PackedEntry::Clean(const std::string& field) {
  std::string out = field;
  for (char& c : out)
    if (c == '|') c = '/';
  return out;
}

std::string PackedEntry::Leaderboard(const PlayerCard& card, const std::string& userId, std::int64_t score,
                                     bool self) {
  return Clean(card.countryCode) + "|" + Clean(card.country) + "|" + Clean(userId) + "|" + Clean(card.name) + "|" +
         Clean(card.avatar) + "|" + std::to_string(score) + "|" + (self ? "0" : "1");
}

std::string PackedEntry::Ranking(const PlayerCard& card, const std::string& userId, std::int64_t score, bool self) {
  // Other players' lines have four fields, the caller's has five.
  return Clean(userId) + "|" + Clean(card.name) + "|" + Clean(card.avatar) + "|" + std::to_string(score) +
         (self ? "|1" : "");
}

}  // namespace orq_server
