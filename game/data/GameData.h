#pragma once
#include <string>
#include <vector>

#include "platform/system/JsonRecord.h"

namespace game {

// The saved player record ("data.dat"); field order is the file's key order.
struct GameData {
  double SaveTime = 0;  // written, never set
  int maxLevelUnlock = 1;
  int currentSkin = 0;
  int coin = 0;
  bool isSound = true;
  bool isMusic = true;
  std::string currentLanguage;
  std::vector<int> skinList{0};
};
PLAT_JSON_DECLARE(GameData)

}  // namespace game
