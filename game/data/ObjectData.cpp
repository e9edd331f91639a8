/*
 * Gives ObjectData its JSON form: a kind string and a number.
 */
#include "game/data/ObjectData.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(ObjectData, typeObject, point)

}  // namespace game
