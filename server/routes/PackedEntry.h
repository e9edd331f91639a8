#pragma once

#include <cstdint>
#include <string>

#include "server/stores/UserProfileStore.h"

namespace orq_server {

// Player entries as the client reads them: fields joined with "|". A field
// never carries a "|" of its own (it would shift every later field).
class PackedEntry {
 public:
  // "countryCode|country|userId|userName|avatar|score|x" where x is "0" for
  // the requesting player and "1" for everyone else.
  static std::string Leaderboard(const PlayerCard& card, const std::string& userId, std::int64_t score, bool self);
  // "userId|userName|avatar|score", plus "|1" for the requesting player.
  static std::string Ranking(const PlayerCard& card, const std::string& userId, std::int64_t score, bool self);
  static std::string Clean(const std::string& field);
};

}  // namespace orq_server
