#pragma once
// Rewarded-ad limit of one placement, from the classification record.
#include <string>

#include "platform/system/JsonRecord.h"

namespace game {

struct AdsRewardCondition {
  std::string adsName;
  int adsQuota = 0;  // offered only while today's payouts (all placements) are below this
};
PLAT_JSON_DECLARE(AdsRewardCondition)

}  // namespace game
