#pragma once
// Build settings of the ad layer (unit ids, keys, tokens, vendor texts). Each can be replaced
// through plat::Settings under its key; the defaults are the stand-ins' values.
#include <string>

namespace game {

class AdsSettings {
 public:
  static std::string MediationSdkKey();         // "ads.mediationSdkKey", 86 characters
  static std::string InterstitialUnitId();      // "ads.interstitialUnitId", 16 hex digits
  static std::string RewardedUnitId();          // "ads.rewardedUnitId"
  static std::string BannerUnitId();            // "ads.bannerUnitId"
  static std::string AttributionAppToken();     // "ads.attributionAppToken", 12 characters
  static std::string AttributionTokenInter5();  // "ads.attributionTokenInter5", 6 characters
  static std::string AttributionTokenInter10(); // "ads.attributionTokenInter10"
  static std::string MediationVendorName();     // "ads.mediationVendorName", the "ad_platform" of mediation ads
  static std::string CollapsibleUnitId();       // "ads.collapsibleUnitId", 38 characters
  static std::string NativeUnitId();            // "ads.nativeUnitId"
  static std::string AppOpenUnitId();           // "ads.appOpenUnitId"
  static std::string MobileAdsPlatformName();   // "ads.mobileAdsPlatformName"
  static std::string MobileAdsSourceName();     // "ads.mobileAdsSourceName"
};

}  // namespace game
