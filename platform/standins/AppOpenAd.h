#pragma once
// Stand-in app-open ad of the mobile-ads SDK, and the app-state notifier it pairs with.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/standins/MobileAdsTypes.h"
#include "platform/standins/StandinEvent.h"

namespace plat {

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
  // Answers after "ads-latency" on the main thread: an ad, or an error on no fill.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);

  explicit AppOpenAd(std::string adUnitId);

  StandinEvent<const AdValue&> OnAdPaid;
  StandinEvent<> OnAdImpressionRecorded, OnAdClicked, OnAdFullScreenContentOpened, OnAdFullScreenContentClosed;
  StandinEvent<const AdError&> OnAdFullScreenContentFailed;

  bool CanShowAd() const { return !destroyed_ && !shown_; }
  void Show();
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  ResponseInfo GetResponseInfo() const { return response_; }

 private:
  std::string adUnitId_;
  ResponseInfo response_;
  bool destroyed_ = false, shown_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The app going to the background and coming back. The front end (or a test) raises it; the
// AppStateWatcher component raises it from the engine's pause notifications.
class AppStateEventNotifier {
 public:
  static StandinEvent<AppState>& AppStateChanged();
  static void Raise(AppState state) { AppStateChanged().Raise(state); }
};

}  // namespace plat
