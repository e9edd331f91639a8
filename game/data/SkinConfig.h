#pragma once
// The skin table: the hero's skins with their unlock kind and price.
#include <memory>
#include <string>
#include <vector>

#include "platform/system/JsonRecord.h"

namespace game {

// How a skin is unlocked.
enum class SKIN_TYPE : int { FREE = 0, WATCH_ADS = 1, COIN = 2 };

// One skin of the hero. `point` is the shop sort key, recomputed by DataController::SortSkinList.
struct SkinDataConfig {
  int id = 0;  // 0 is owned by every player
  std::string nameSkin;  // skin name in the hero's animation data
  int price = 0;  // coins, for COIN skins; 0 = free to take
  SKIN_TYPE type = SKIN_TYPE::FREE;
  int numberAds = 0;  // rewarded ads to watch, for WATCH_ADS skins
  int point = 0;
};
PLAT_JSON_DECLARE(SkinDataConfig)

// The skin table ("SkinConfig"). Entries are shared so that a screen holding a skin keeps
// holding the same skin when SortSkinList reorders the list.
struct SkinConfig {
  std::vector<std::shared_ptr<SkinDataConfig>> listSkinConfig;
};
PLAT_JSON_DECLARE(SkinConfig)

}  // namespace game
