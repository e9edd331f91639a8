#pragma once
#include <vector>

#include "sdk/ads/Campaign.h"

namespace orq {

// A list of campaigns under "result" (no request uses it).
class AdsResponse {
 public:
  std::vector<Campaign> result;
};

}  // namespace orq
