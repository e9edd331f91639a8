#pragma once
#include <vector>

#include "game/data/LoginDailyReward.h"
#include "platform/system/JsonRecord.h"

namespace game {

// The daily-login table ("LoginDailyConfig"): one entry per day.
struct LoginDailyConfig {
  std::vector<LoginDailyReward> listConfig;
};
PLAT_JSON_DECLARE(LoginDailyConfig)

}  // namespace game
