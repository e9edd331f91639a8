/*
 * Decides whether an ad may be shown, picks the first ready provider among the child objects and
 * keeps the pacing numbers in the preferences. A caller is expected to ask the readiness method
 * first, because the show methods check only that a provider is ready, not level, quota or
 * cooldown. The closing and reward handlers then update the counters and the next allowed
 * interstitial time, which later readiness checks read. Rewarded ads and interstitials share that
 * time: closing either one moves it.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/ads/AdsSettings.h"
#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/data/ToolHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/standins/AttributionSdk.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"

namespace game {

namespace {

// Null when the controller or its record is missing; callers then use 0 for the level limits and
// the pause after a rewarded ad.
const PlayerClassifyData* Classify() {
  auto* c = PlayerClassifyController::Instance;
  return c && c->playerClassifyData ? c->playerClassifyData.get() : nullptr;
}

// Stored as an int preference; a remote cooldown that would overflow it is capped.
int NextTime(long long seconds) {
  // For example, 1,700,000,000 plus a cooldown of 1,000,000,000 exceeds 2,147,483,647 and is
  // stored as that maximum; a plain cast could turn it into a time in the past.
  return static_cast<int>(std::clamp<long long>(seconds, INT32_MIN, INT32_MAX));
}

void TrackAttribution(const std::string& token) {
  plat::AttributionEvent event;
  event.token = token;
  event.SetRevenue(1.0, "af_quantity");
  plat::AttributionSdk::Get().TrackEvent(event);
}

}  // namespace

int AdsManager::WholeSecondsNow() { return static_cast<int>(std::trunc(ToolHelper::ConvertToUnixTimeNow())); }

int AdsManager::MaxLevelUnlock() {
  return DataController::Instance ? DataController::Instance->gameData.maxLevelUnlock : 0;
}

void AdsManager::Awake() {
  // An object that fails to claim the instance stops here, with no data path and no providers.
  if (!ClaimInstance(true)) return;
  dataPath = plat::DataFolder::PersistentDataPath() + "ads_data.dat";
  RegisterProviders();
}

void AdsManager::OnEnable() {
  // Disabling and enabling the object again does not repeat the daily check.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  DailyReset();
}

void AdsManager::RegisterProviders() {
  // Clearing first keeps a second call from listing providers twice. Child order matters: it is
  // the order in which providers are asked, and the first one serves the banner.
  adsManager.clear();
  plat::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    plat::GameObject* child = t->GetChild(i)->gameObject();
    for (int c = 0; c < child->componentCount(); ++c) {
      if (auto* provider = dynamic_cast<IAdsInterface*>(child->GetComponentAt(c))) {
        adsManager.push_back(provider);
        // At most one provider is taken from each child.
        break;
      }
    }
  }
}

void AdsManager::DailyReset() {
  const int next = plat::Prefs::GetInt(nextTimeShowInterstitialAds, 0);
  // The day is judged from the stored interstitial time; no separate reset date is kept.
  if (!ToolHelper::IsPassNextDay(static_cast<double>(next))) return;
  plat::Prefs::SetInt(countQuataAdsReward, 0);
  // The key is the prefix and the placement name with nothing between them, as in the readiness
  // check and the close handler. A placement missing from the list keeps its count across days.
  for (const char* p : INTERSTITIAL_PLACEMENTS) plat::Prefs::SetInt(countQuataAdsInterstitial + p, 0);
}

// ---------------------------------------------------------------- rewarded

bool AdsManager::IsRewardVideoAdsReady(const std::string& adsName) {
  // A placement without a condition has no quota here, whereas an interstitial without one is
  // refused. The counter is shared by all rewarded placements: with a quota of 5, five rewards
  // earned anywhere block this placement.
  if (auto* c = PlayerClassifyController::Instance ? PlayerClassifyController::Instance->GetAdsRewardConditionByAdsName(adsName)
                                                   : nullptr) {
    if (plat::Prefs::GetInt(countQuataAdsReward, 0) >= c->adsQuota) {
      plat::Log::Info("Vượt quá adsQuota của " + adsName);
      return false;
    }
  }
  for (IAdsInterface* p : adsManager) {
    if (p->IsVideoRewardAdsReady()) return true;
  }
  return false;
}

// When no provider is ready, neither callback is run from here. The callbacks are moved into the
// provider, so the loop must end after the first call.
void AdsManager::ShowVideoReward(AdAction onUserEarnedReward, AdAction onAdClosed, const std::string& adsName) {
  plat::Log::Info("Show video reward : " + adsName);
  for (IAdsInterface* p : adsManager) {
    if (!p->IsVideoRewardAdsReady()) continue;
    plat::Log::Info("Show ads reward");
    p->ShowVideoAds(std::move(onUserEarnedReward), std::move(onAdClosed));
    return;
  }
}

// ---------------------------------------------------------------- interstitial

bool AdsManager::IsInterstitialReady(const std::string& adsName) {
  const PlayerClassifyData* data = Classify();
  const int levelInterAds = data ? data->LevelInterAds : 0;
  // Without player data the level counts as 0, so any positive limit refuses the ad.
  if (MaxLevelUnlock() < levelInterAds) return false;
  plat::Log::Info("Kiểm tra điều kiện của " + adsName);
  const AdsFullCondition* condition =
      PlayerClassifyController::Instance ? PlayerClassifyController::Instance->GetAdsFullConditionByAdsName(adsName)
                                         : nullptr;
  if (condition == nullptr) return false;
  if (plat::Prefs::GetInt(countQuataAdsInterstitial + adsName, 0) >= condition->adsQuota) return false;
  // Negative while the pause still runs: with 1030 stored, time 1000 gives -30 and is refused, and
  // time 1030 gives 0 and passes. The wider type keeps the subtraction from overflowing when the
  // stored value is near an int limit.
  const long long coolDown =
      static_cast<long long>(WholeSecondsNow()) - plat::Prefs::GetInt(nextTimeShowInterstitialAds, 0);
  plat::Log::Info("coolDown = " + std::to_string(coolDown));
  if (coolDown < 0) {
    plat::Log::Info("chưa đủ thời gian đếm ngược adsInter còn " + std::to_string(coolDown));
    return false;
  }
  plat::Log::Info("Hêt thời gian , hiển thị được rồi ");
  for (IAdsInterface* p : adsManager) {
    if (p->IsInterstitialAdsReady()) return true;
  }
  return false;
}

void AdsManager::ShowInterstitial(AdAction onInterstitialClose, const std::string& adsName) {
  IAdsInterface* provider = nullptr;
  for (IAdsInterface* p : adsManager) {
    if (p->IsInterstitialAdsReady()) {
      provider = p;
      break;
    }
  }
  // With no ready provider the close action is not called and nothing is counted.
  if (provider == nullptr) return;
  plat::Log::Info("Show Interstitial " + adsName);
  provider->ShowInterstitial(std::move(onInterstitialClose), adsName);
  const int n = plat::Prefs::GetInt(COUNT_INTERSTITIAL_SHOW, 0);
  plat::Prefs::SetInt(COUNT_INTERSTITIAL_SHOW, n + 1);
  // n is the count before this show, so 4 means the fifth interstitial and 9 the tenth. The daily
  // reset leaves this counter alone, so each event marks a running total, not a daily one.
  if (n == 4) TrackAttribution(AdsSettings::AttributionTokenInter5());
  if (n == 9) TrackAttribution(AdsSettings::AttributionTokenInter10());
}

// ---------------------------------------------------------------- bookkeeping

void AdsManager::OnInterstitialClosed(const std::string& adsName) {
  const AdsFullCondition* condition =
      PlayerClassifyController::Instance ? PlayerClassifyController::Instance->GetAdsFullConditionByAdsName(adsName)
                                         : nullptr;
  // A placement shown without a condition (a caller that skipped the readiness check) gets the
  // record's default pause rather than none.
  const int cooldown = condition ? condition->adsCooldown : AdsFullCondition{}.adsCooldown;
  // The pause starts at closing, not at showing: closed at 1000 with a cooldown of 30, the next ad
  // is allowed from 1030. The quota count below also grows only here.
  plat::Prefs::SetInt(nextTimeShowInterstitialAds, NextTime(static_cast<long long>(WholeSecondsNow()) + cooldown));
  const std::string key = countQuataAdsInterstitial + adsName;
  plat::Prefs::SetInt(key, plat::Prefs::GetInt(key, 0) + 1);
  isShowInterstitial = false;
}

// Quota is used by a paid reward, not by showing or closing the ad.
void AdsManager::OnRewardPaid() {
  plat::Prefs::SetInt(countQuataAdsReward, plat::Prefs::GetInt(countQuataAdsReward, 0) + 1);
  isShowrewarded = false;
}

void AdsManager::OnRewardedClosed() {
  const PlayerClassifyData* data = Classify();
  // The fraction is dropped, so 30.9 counts as 30; a NaN or infinite value is treated as no pause
  // below.
  const double cooldown = data ? std::trunc(static_cast<double>(data->CooldownAdsFullAffterAdsReward)) : 0.0;
  const double next = static_cast<double>(WholeSecondsNow()) + (std::isfinite(cooldown) ? cooldown : 0.0);
  // Converting a double outside the integer's range is undefined, so it is bounded first. 3e9 lies
  // beyond the int limits, so NextTime still does the final capping. The result replaces the
  // stored time, whatever it was.
  plat::Prefs::SetInt(nextTimeShowInterstitialAds, NextTime(static_cast<long long>(std::clamp(next, -3e9, 3e9))));
}

// ---------------------------------------------------------------- banner

void AdsManager::ShowBannerAds() {
  const PlayerClassifyData* data = Classify();
  // Below the level limit a banner already on screen is taken down too; without a record the limit
  // is 0.
  if (MaxLevelUnlock() < (data ? data->LevelBannerAds : 0)) {
    HideBannerAds();
    return;
  }
  if (adsManager.empty()) return;
  plat::Log::Info("Show Banner Ads");
  adsManager.front()->ShowBanner();
}

void AdsManager::HideBannerAds() {
  if (!adsManager.empty()) adsManager.front()->HideBanner();
}

bool AdsManager::IsBannerShowwed() {
  // Asks every provider, although showing and hiding go to the first one only.
  for (IAdsInterface* p : adsManager) {
    if (p->IsBannerShowwed()) return true;
  }
  return false;
}

}  // namespace game
