#pragma once
// Stand-in for the mobile-ads SDK's entry point, and the shared steering of its ads: fill and
// latency come from StandinSettings; "ads-paid-micros" sets the paid value (default 1234567).
#include <functional>
#include <string>

#include "platform/standins/MobileAdsTypes.h"

namespace plat {

class MobileAds {
 public:
  static void Initialize(std::function<void()> done = {});
  static bool IsInitialized();
  static void Reset();

  static AdValue PaidValue();
  static ResponseInfo Response(const std::string& adUnitId);
  static void Record(const std::string& what, const std::string& adUnitId, const std::string& extra = "");
};

}  // namespace plat
