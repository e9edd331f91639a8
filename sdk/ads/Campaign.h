#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/AdsItem.h"

namespace orq {

// The answer of the campaign endpoints.
class Campaign {
 public:
  std::string id;
  std::vector<AdsItem> ads;
  std::string pknId;
};

// Engine JSON; throws on text that is not a JSON object.
void ReadEngineJson(std::string_view text, Campaign& out);

}  // namespace orq
