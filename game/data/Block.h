#pragma once
#include <vector>

#include "game/data/ObjectData.h"
#include "platform/system/JsonRecord.h"

namespace game {

// One floor: typeBlock 2 starts locked; the objects in the order the hero meets them.
struct Block {
  static constexpr int TYPE_LOCKED = 2;
  int typeBlock = 0;
  std::vector<ObjectData> data;
};
PLAT_JSON_DECLARE(Block)

}  // namespace game
