/*
 * Gives Block its JSON form, with the keys typeBlock and data.
 */
#include "game/data/Block.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(Block, typeBlock, data)

}  // namespace game
