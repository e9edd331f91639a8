#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdsFailure.h"
#include "sdk/ads/Campaign.h"
#include "sdk/ads/IAdsInterface.h"
#include "sdk/ads/ORQAdsStore.h"

namespace orq {

class ORQCore;

// The in-house ad provider: fetches the campaign after login, caches each
// ad's media file, keeps the cache index in a store file, shows ads through
// the view templates and reports shows.
class AdInhouseController : public plat::Component, public IAdsInterface {
 public:
  static constexpr const char* STORE_FILE = "orq_ads_inhouse.json";
  static constexpr const char* MEDIA_FOLDER = "adinhouse";
  static constexpr int kTrimLimit = 30;
  // Media downloads larger than this fail (a campaign must not fill the disk).
  static constexpr size_t kMaxMediaBytes = 16u << 20;

  using OpenAd = std::function<void(const ORQAdsData&)>;

  static AdInhouseController* instance;

  std::string dataPath;
  std::string adsFolder;
  ORQAdsStore adsStore;
  // View templates (scene content); the defaults place the view with its skin on a top canvas.
  plat::Template videoLandscapeTemplate, videoPortraitTemplate, interstitialLandscapeTemplate,
      interstitialPortraitTemplate;

  static AdEvent<const ORQAdsData&> OnAdClickEvent;
  static AdEvent<const ORQAdsData&> OnAdOpenedEvent;
  static AdEvent<const ORQAdsData&> OnAdCloseEvent;
  static AdEvent<const ORQAdsData&, const AdsFailure&> OnAdOpenFailEvent;
  static AdEvent<const AdsFailure&> OnAdLoadFailEvent;

  AdInhouseController();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- data side
  void LoadORQAdsData();
  void SaveORQAdsData();
  void RequestAds();
  void LoadAds();
  void LoadAds(ORQAdsType type);
  void LoadIconAd() { LoadAds(ORQAdsType::Icon); }
  void LoadBannerAd() { LoadAds(ORQAdsType::Banner); }
  void LoadInterstitial() override { LoadAds(FullScreenPictureKind()); }
  void LoadRewardedVideo() override { LoadAds(VideoKind()); }
  std::optional<ORQAdsData> GetAdsData(ORQAdsType type) const;
  bool IsNetworkEnabled() const;
  bool IsBannerAdsReady() const;
  bool IsInterstitialAdsReady() override;
  bool IsVideoRewardAdsReady() override;
  // Empties the folder when it holds at least `limit` files.
  static void RemoveFile(const std::string& adsFolder, int limit);
  // Number of downloads in flight (tests, the sample).
  int downloadsInFlight() const { return downloads_; }

  // ---- show side
  void ShowAd(ORQAdsType type, OpenAd onOpenAd);
  void ShowAd(const std::optional<ORQAdsData>& adsData, OpenAd onOpenAd);
  void OnShowIconAd(OpenAd onOpenAd) { ShowAd(ORQAdsType::Icon, std::move(onOpenAd)); }
  void OnShowBannderAd(OpenAd onOpenAd) { ShowAd(ORQAdsType::Banner, std::move(onOpenAd)); }
  void OnShowSquareAd(OpenAd onOpenAd) { ShowAd(ORQAdsType::Square, std::move(onOpenAd)); }
  void OnShowInterstitialAd(OpenAd onOpenAd) { ShowAd(FullScreenPictureKind(), std::move(onOpenAd)); }
  void OnShowVideoAd(OpenAd onOpenAd) { ShowAd(VideoKind(), std::move(onOpenAd)); }
  void ShowInterstitial(std::function<void()> onAdClosed) override;
  void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
  void OnClickAd(const ORQAdsData& adsData);
  void OnCLoseAd(const ORQAdsData& adsData);

 private:
  void HandleCampaign(const std::optional<Campaign>& campaign);
  plat::Routine Download(Campaign campaign, AdsItem item);

  bool duplicate_ = false;
  ORQCore* loginSource_ = nullptr;
  int loginListener_ = 0;
  int downloads_ = 0;
};

}  // namespace orq
