#pragma once
// Grants (Reward) and the daily-login table of them.
#include <string>
#include <vector>

#include "platform/system/JsonRecord.h"

namespace game {

// A grant: id "coin", "skin" or "heart"; quantity; analytics source and detail.
struct Reward {
  std::string id;
  int quantity = 0;
  std::string source;
  std::string sourceDetail;
};
PLAT_JSON_DECLARE(Reward)

// The rewards of one login day.
struct LoginDailyReward {
  int day = 0;
  std::vector<Reward> rewards;
};
PLAT_JSON_DECLARE(LoginDailyReward)

// The daily-login table ("LoginDailyConfig"): one entry per day.
struct LoginDailyConfig {
  std::vector<LoginDailyReward> listConfig;
};
PLAT_JSON_DECLARE(LoginDailyConfig)

}  // namespace game
