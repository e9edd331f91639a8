#pragma once
#include <memory>
#include <vector>

#include "game/data/SkinDataConfig.h"
#include "platform/system/JsonRecord.h"

namespace game {

// The skin table ("SkinConfig"). Entries are shared so that a screen holding a skin keeps
// holding the same skin when SortSkinList reorders the list.
struct SkinConfig {
  std::vector<std::shared_ptr<SkinDataConfig>> listSkinConfig;
};
PLAT_JSON_DECLARE(SkinConfig)

}  // namespace game
