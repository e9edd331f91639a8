#pragma once
#include <vector>

#include "game/data/Block.h"
#include "platform/system/JsonRecord.h"

namespace game {

// An enemy tower: its floors from the ground floor up.
struct Tower {
  std::vector<Block> listBlock;
};
PLAT_JSON_DECLARE(Tower)

}  // namespace game
