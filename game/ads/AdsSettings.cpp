/*
 * Supplies the ad keys, unit ids, tokens and names by looking each one up in the platform settings
 * under an "ads." key, with a built-in default as the fallback. Nothing is kept between calls, so
 * each getter does its own lookup and returns a new string.
 */
#include "game/ads/AdsSettings.h"

#include "platform/system/Settings.h"

namespace game {

namespace {
// Every getter passes through here, so a change to the lookup or its fallback affects them all.
std::string Get(const char* key, const char* def) { return plat::Settings::GetOr(key, def); }
}  // namespace

std::string AdsSettings::MediationSdkKey() {
  return Get("ads.mediationSdkKey",
             "standin-mediation-key-0000000000000000000000000000000000000000000000000000000000000000");
}
std::string AdsSettings::InterstitialUnitId() { return Get("ads.interstitialUnitId", "00000000000000a1"); }
std::string AdsSettings::RewardedUnitId() { return Get("ads.rewardedUnitId", "00000000000000b2"); }
std::string AdsSettings::BannerUnitId() { return Get("ads.bannerUnitId", "00000000000000c3"); }
std::string AdsSettings::AttributionAppToken() { return Get("ads.attributionAppToken", "standin00app"); }
// AdsManager sends this token with the fifth interstitial shown and the next one with the tenth;
// the counts are fixed there, so changing a token here does not move them.
std::string AdsSettings::AttributionTokenInter5() { return Get("ads.attributionTokenInter5", "int005"); }
std::string AdsSettings::AttributionTokenInter10() { return Get("ads.attributionTokenInter10", "int010"); }
std::string AdsSettings::MediationVendorName() { return Get("ads.mediationVendorName", "StandinMediation"); }
std::string AdsSettings::CollapsibleUnitId() {
  return Get("ads.collapsibleUnitId", "ca-app-pub-0000000000000000/1000000001");
}
std::string AdsSettings::NativeUnitId() { return Get("ads.nativeUnitId", "ca-app-pub-0000000000000000/2000000002"); }
std::string AdsSettings::AppOpenUnitId() { return Get("ads.appOpenUnitId", "ca-app-pub-0000000000000000/3000000003"); }
std::string AdsSettings::MobileAdsPlatformName() { return Get("ads.mobileAdsPlatformName", "StandinMobileAds"); }
std::string AdsSettings::MobileAdsSourceName() { return Get("ads.mobileAdsSourceName", "StandinMobileAdsNative"); }

}  // namespace game
