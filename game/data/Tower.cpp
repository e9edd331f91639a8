/*
 * Gives a tower its JSON form, as its list of floors.
 */
#include "game/data/Tower.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(Tower, listBlock)

}  // namespace game
