/*
 * Gives GameData the JSON form that SaveData writes and LoadLocalData reads.
 */
#include "game/data/GameData.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(GameData, SaveTime, maxLevelUnlock, currentSkin, coin, isSound, isMusic, currentLanguage, skinList)

}  // namespace game
