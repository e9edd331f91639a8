#pragma once
// Stand-in banner view of the mobile-ads SDK. Events are raised on the main thread and never
// after Destroy().
#include <memory>
#include <string>

#include "platform/standins/MobileAdsTypes.h"
#include "platform/standins/StandinEvent.h"

namespace plat {

class BannerView {
 public:
  BannerView(std::string adUnitId, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  StandinEvent<> OnBannerAdLoaded;
  StandinEvent<const AdError&> OnBannerAdLoadFailed;
  StandinEvent<const AdValue&> OnAdPaid;
  StandinEvent<> OnAdImpressionRecorded, OnAdClicked, OnAdFullScreenContentOpened, OnAdFullScreenContentClosed;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool IsVisible() const { return visible_ && loaded_; }
  bool IsLoaded() const { return loaded_; }
  bool IsDestroyed() const { return !alive_; }
  const AdRequest& lastRequest() const { return lastRequest_; }
  int loadCount() const { return loads_; }
  ResponseInfo GetResponseInfo() const { return response_; }
  const std::string& adUnitId() const { return adUnitId_; }

 private:
  void Present(bool visible);

  std::string adUnitId_;
  AdRequest lastRequest_;
  ResponseInfo response_;
  bool loaded_ = false, visible_ = true, paid_ = false;
  bool opensLarge_ = false;  // the loaded ad was asked for as collapsible and has not been shown yet
  int loads_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plat
