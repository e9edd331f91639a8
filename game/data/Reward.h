#pragma once
#include <string>

#include "platform/system/JsonRecord.h"

namespace game {

// A grant: id "coin", "skin" or "heart"; quantity; analytics source and detail.
struct Reward {
  std::string id;
  int quantity = 0;
  std::string source;
  std::string sourceDetail;
};
PLAT_JSON_DECLARE(Reward)

}  // namespace game
