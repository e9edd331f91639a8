/*
 * Registers the list of device identifiers as a JSON record.
 */
#include "game/services/TestIdCollection.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(TestIdCollection, ids)

}  // namespace game
