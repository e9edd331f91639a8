/*
 * Gives one skin record its JSON form, field by field.
 */
#include "game/data/SkinDataConfig.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(SkinDataConfig, id, nameSkin, price, type, numberAds, point)

}  // namespace game
