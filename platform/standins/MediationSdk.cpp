/*
 * Simulates interstitials, rewarded ads and banners, with one record per ad unit id in units_. A
 * full-screen unit moves from Idle to Loading, Ready, Showing and back to Idle: Load starts it,
 * Show uses up the loaded ad and AdPresenter's close callback ends it. Banners use separate loaded
 * and visible flags and reload themselves after no fill. Answers arrive through
 * StandinSettings::Deliver and are dropped once their alive_ token has expired.
 */
#include "platform/standins/MediationSdk.h"

#include "platform/standins/AdPresenter.h"
#include "platform/standins/ServiceLog.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Settings.h"

namespace plat {

namespace {
constexpr const char* kService = "mediation";
constexpr double kBannerRetrySeconds = 10;
}  // namespace

MediationSdk& MediationSdk::Get() {
  static MediationSdk sdk;
  return sdk;
}

void MediationSdk::Reset() {
  *this = MediationSdk();
}

double MediationSdk::Revenue() {
  try {
    return std::stod(Settings::GetOr("ads-revenue", "0.0125"));
  } catch (const std::exception&) {
    // Unreadable or out-of-range text falls back to the default amount.
    return 0.0125;
  }
}

std::string MediationSdk::NetworkName() { return Settings::GetOr("ads-network", "StandinNetwork"); }

void MediationSdk::InitializeSdk() {
  // A call while the first is pending, or after it, does nothing, so the initialised event isn't
  // raised twice.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  Record("initialize", "", "");
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(StandinSettings::AdsLatency(), [this, alive] {
    if (alive.expired()) return;
    initializing_ = false;
    // Set before the event, so the ready checks already count the SDK as initialised inside a
    // handler.
    initialized_ = true;
    OnSdkInitializedEvent.Raise();
  });
}

void MediationSdk::ShowMediationDebugger() {
  Log::Info("[mediation stand-in] debugger: fill=" + std::string(StandinSettings::FillName(StandinSettings::AdsFill())) +
            " latency=" + std::to_string(StandinSettings::AdsLatency()) + "s units=" + std::to_string(units_.size()));
}

MediationAdInfo MediationSdk::Info(const std::string& adUnitId, const std::string& format,
                                   const std::string& placement) const {
  return MediationAdInfo{adUnitId, format, NetworkName(), placement, Revenue()};
}

void MediationSdk::Record(const std::string& what, const std::string& adUnitId, const std::string& format) const {
  json::Value line = json::Value::object();
  line["event"] = what;
  // Empty fields are left out, so the initialize line holds the event name alone.
  if (!adUnitId.empty()) line["adUnitId"] = adUnitId;
  if (!format.empty()) line["format"] = format;
  ServiceLog::Append(kService, json::Dump(line));
}

void MediationSdk::Load(const std::string& adUnitId, const std::string& format) {
  Unit& unit = units_[adUnitId];
  // Counts calls, including those turned away on the next line: two Loads in a row count 2 but log
  // and answer one.
  ++unit.loads;
  if (unit.state != State::Idle) return;  // one request per unit at a time, like the real SDK
  unit.state = State::Loading;
  Record("load", adUnitId, format);
  const bool fill = StandinSettings::DrawFill();
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(StandinSettings::AdsLatency(), [this, alive, adUnitId, format, fill] {
    if (alive.expired()) return;
    Unit& u = units_[adUnitId];
    // A Show that came before the answer put the unit back to Idle; the late answer is then
    // dropped without an event.
    if (u.state != State::Loading) return;
    const bool inter = format == "INTER";
    if (fill) {
      // The state changes before the event, so a loaded handler can call Show at once. Likewise,
      // after no fill the unit is Idle and the failure handler can call Load.
      u.state = State::Ready;
      (inter ? OnInterstitialLoadedEvent : OnRewardedAdLoadedEvent).Raise(adUnitId, Info(adUnitId, format, ""));
    } else {
      u.state = State::Idle;
      MediationErrorInfo error{204, "NoFill", "No ad to show"};
      (inter ? OnInterstitialLoadFailedEvent : OnRewardedAdLoadFailedEvent).Raise(adUnitId, error);
    }
  });
}

void MediationSdk::Show(const std::string& adUnitId, const std::string& format, const std::string& placement) {
  Unit& unit = units_[adUnitId];
  const bool inter = format == "INTER";
  // Built once, so the events of this showing carry the same network, placement and revenue even
  // if the settings change meanwhile.
  const MediationAdInfo info = Info(adUnitId, format, placement);
  std::weak_ptr<int> alive = alive_;
  // A unit that isn't Ready fails here, as does a ready one while display failure is simulated;
  // either way it goes back to Idle and needs a new Load.
  if (unit.state != State::Ready || StandinSettings::AdsFailDisplay()) {
    unit.state = State::Idle;
    Record("display_failed", adUnitId, format);
    MediationErrorInfo error{-23, "AdDisplayFailed", "The ad could not be displayed"};
    StandinSettings::Deliver(0, [this, alive, adUnitId, error, info, inter] {
      if (alive.expired()) return;
      (inter ? OnInterstitialAdFailedToDisplayEvent : OnRewardedAdFailedToDisplayEvent).Raise(adUnitId, error, info);
    });
    return;
  }
  unit.state = State::Showing;
  Record("show", adUnitId, format);
  StandinSettings::Deliver(0, [this, alive, adUnitId, info, inter] {
    if (alive.expired()) return;
    (inter ? OnInterstitialDisplayedEvent : OnRewardedAdDisplayedEvent).Raise(adUnitId, info);
    (inter ? OnInterstitialAdRevenuePaidEvent : OnRewardedAdRevenuePaidEvent).Raise(adUnitId, info);
  });
  AdPresenter::ShowFullScreen(FullScreenAdSpec{format, adUnitId, info.networkName, 5},
                              [this, alive, adUnitId, info, inter](bool watched) {
                                if (alive.expired()) return;
                                // Idle before the events, so a hidden handler can start the next
                                // load.
                                units_[adUnitId].state = State::Idle;
                                Record(watched ? "closed_watched" : "closed_early", adUnitId, info.adFormat);
                                // The reward comes before the hidden event; a rewarded ad closed
                                // early raises hidden alone.
                                if (!inter && watched) OnRewardedAdReceivedRewardEvent.Raise(adUnitId, {}, info);
                                (inter ? OnInterstitialHiddenEvent : OnRewardedAdHiddenEvent).Raise(adUnitId, info);
                              });
}

void MediationSdk::LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, "INTER"); }
bool MediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
  auto it = units_.find(adUnitId);
  // Load doesn't wait for InitializeSdk, so a unit can be Ready first; it isn't reported as such
  // until initialisation is done.
  return initialized_ && it != units_.end() && it->second.state == State::Ready;
}
void MediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&) {
  Show(adUnitId, "INTER", placement);
}

void MediationSdk::LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, "REWARDED"); }
bool MediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
  auto it = units_.find(adUnitId);
  return initialized_ && it != units_.end() && it->second.state == State::Ready;
}
void MediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
  Show(adUnitId, "REWARDED", placement);
}

void MediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition) {
  Unit& unit = units_[adUnitId];
  // A repeated call stops here, so it doesn't start a second chain of loads and retries.
  if (unit.bannerCreated) return;
  unit.bannerCreated = true;
  LoadBanner(adUnitId);
}

void MediationSdk::LoadBanner(const std::string& adUnitId) {
  // Retries pass through here and are counted too. With a latency of 1 second and no fill,
  // requests start at about 0, 11 and 22 seconds.
  ++units_[adUnitId].loads;
  Record("load", adUnitId, "BANNER");
  const bool fill = StandinSettings::DrawFill();
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(StandinSettings::AdsLatency(), [this, alive, adUnitId, fill] {
    if (alive.expired()) return;
    Unit& u = units_[adUnitId];
    if (!u.bannerCreated) return;
    if (!fill) {
      OnBannerAdLoadFailedEvent.Raise(adUnitId, MediationErrorInfo{204, "NoFill", "No ad to show"});
      // The SDK keeps trying on its own; the game does not retry banners.
      StandinSettings::Deliver(kBannerRetrySeconds, [this, alive, adUnitId] {
        if (!alive.expired()) LoadBanner(adUnitId);
      });
      return;
    }
    u.bannerLoaded = true;
    const MediationAdInfo info = Info(adUnitId, "BANNER", "");
    OnBannerAdLoadedEvent.Raise(adUnitId, info);
    // A banner that loads while hidden raises no revenue here; ShowBanner does that later.
    if (u.bannerVisible) {
      AdPresenter::SetBanner("mediation", adUnitId, true);
      OnBannerAdRevenuePaidEvent.Raise(adUnitId, info);
    }
  });
}

void MediationSdk::SetBannerBackgroundColor(const std::string&, Color) {}

void MediationSdk::ShowBanner(const std::string& adUnitId) {
  Unit& unit = units_[adUnitId];
  // Repeated shows stop here and earn nothing more, but hiding a loaded banner and showing it
  // again raises revenue again.
  if (unit.bannerVisible) return;
  unit.bannerVisible = true;
  if (!unit.bannerLoaded) return;  // shown once it loads
  AdPresenter::SetBanner("mediation", adUnitId, true);
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(0, [this, alive, adUnitId] {
    if (!alive.expired()) OnBannerAdRevenuePaidEvent.Raise(adUnitId, Info(adUnitId, "BANNER", ""));
  });
}

void MediationSdk::HideBanner(const std::string& adUnitId) {
  Unit& unit = units_[adUnitId];
  if (!unit.bannerVisible) return;
  unit.bannerVisible = false;
  // bannerLoaded is kept, so the next ShowBanner needs no new load.
  AdPresenter::SetBanner("mediation", adUnitId, false);
}

bool MediationSdk::IsBannerVisible(const std::string& adUnitId) const {
  auto it = units_.find(adUnitId);
  // bannerVisible records the wish to show, which can be set before a load, so both flags are
  // needed.
  return it != units_.end() && it->second.bannerVisible && it->second.bannerLoaded;
}

int MediationSdk::LoadRequests(const std::string& adUnitId) const {
  // Uses find so that asking about an unknown unit adds no record.
  auto it = units_.find(adUnitId);
  return it == units_.end() ? 0 : it->second.loads;
}

}  // namespace plat
