#pragma once
// Interstitial pacing of one placement, from the classification record.
#include <string>

#include "platform/system/JsonRecord.h"

namespace game {

struct AdsFullCondition {
  std::string adsName = "default";
  int adsQuota = 1;        // closed interstitials of this placement allowed per day
  int adsCooldown = 1800;  // seconds before the next interstitial of any placement
};
PLAT_JSON_DECLARE(AdsFullCondition)

}  // namespace game
