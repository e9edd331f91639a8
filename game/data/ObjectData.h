#pragma once
#include <string>

#include "platform/system/JsonRecord.h"

namespace game {

// One object on a floor: its kind key ("e_0" ... "tg_3") and its power number (a factor for "m_0").
struct ObjectData {
  std::string typeObject;
  float point = 0;
};
PLAT_JSON_DECLARE(ObjectData)

}  // namespace game
