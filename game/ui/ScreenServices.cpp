/*
 * Holds the answers a screen gets when no service layer is installed, and the switch between those
 * answers and an installed implementation. Screens go through Get(), so they never have to test
 * for a missing layer. The defaults here return false or zero or do nothing, apart from the ads
 * log.
 */
#include "game/ui/ScreenServices.h"

#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/analytics/ORQAnalytics.h"

namespace game {

namespace {

// Returned by reference so that Install can assign through it; the local static is ready even when
// first used during static initialisation.
ScreenServices*& Installed() {
  static ScreenServices* installed = nullptr;
  return installed;
}

}  // namespace

bool ScreenServices::IsInterstitialReady(const std::string&) { return false; }
void ScreenServices::ShowInterstitial(Action, const std::string&) {}
bool ScreenServices::IsRewardVideoAdsReady(const std::string&) { return false; }
void ScreenServices::ShowVideoReward(Action, Action, const std::string&) {}
void ScreenServices::HideBannerAds() {}
void ScreenServices::CollapsibleLoadAd(bool) {}
void ScreenServices::CollapsibleHideAd() {}
void ScreenServices::CollapsibleDestroyBannerView() {}
void ScreenServices::TrackAdsReward(const std::string&, int, int) {}
void ScreenServices::TrackAdsInterstitial(const std::string&) {}

void ScreenServices::AdsLog(int level, int adType, const std::string& placement, const std::string& userType,
                            int action) {
  // The empty strings fill SDK fields this interface does not carry. The action number is cast
  // without a check.
  orq::ORQAnalytics::AdsLog(level, adType, placement, "", userType, static_cast<orq::AdActionType>(action), "");
}

int ScreenServices::PlayerClassifyLevel() { return 0; }
void ScreenServices::LogLevelEnd() {}
void ScreenServices::LogLevelWin() {}
bool ScreenServices::IsTestDevice() { return false; }
void ScreenServices::ShowShop() {}
bool ScreenServices::AddNoticeOkAction(Action) { return false; }

ScreenServices& ScreenServices::Get() {
  static ScreenServices fallback;
  ScreenServices* s = Installed();
  return s != nullptr ? *s : fallback;
}

// Not owned, so the object must outlive its use; null brings the fallback back.
void ScreenServices::Install(ScreenServices* services) { Installed() = services; }

}  // namespace game
