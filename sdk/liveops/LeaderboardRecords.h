#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/ISerializableObject.h"

namespace orq {

// The permanent leaderboard as the client reads and posts it.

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

// Body of the permanent score post.
class LeaderboardUpdateScoreRequest : public ISerializableObject {
 public:
  explicit LeaderboardUpdateScoreRequest(int64_t score) : score(score) {}
  int64_t score = 0;
  std::string ToEngineJson() const override;
};

}  // namespace orq
