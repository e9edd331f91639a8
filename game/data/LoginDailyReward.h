#pragma once
#include <vector>

#include "game/data/Reward.h"
#include "platform/system/JsonRecord.h"

namespace game {

// The rewards of one login day.
struct LoginDailyReward {
  int day = 0;
  std::vector<Reward> rewards;
};
PLAT_JSON_DECLARE(LoginDailyReward)

}  // namespace game
