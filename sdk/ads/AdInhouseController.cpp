/*
 * Takes in-house ads from campaign to screen. A login reloads the store file and requests a
 * campaign; HandleCampaign records ads whose media is on disk and starts Download for the others.
 * The show methods read adsStore, open a view through a callback, report the show and ask for the
 * next campaign. Both sides share adsStore without a lock, so they have to run on one thread.
 */
#include "sdk/ads/AdInhouseController.h"

#include <filesystem>

#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/UrlOpener.h"
#include "sdk/ads/ORQAds.h"
#include "sdk/ads/ORQInterstitialAds.h"
#include "sdk/ads/ORQInterstitialAdsView.h"
#include "sdk/ads/ORQVideoAds.h"
#include "sdk/ads/ORQVideoAdsView.h"
#include "sdk/core/ORQCore.h"

namespace orq {

AdInhouseController* AdInhouseController::instance = nullptr;
// Static, so listeners can be added before a controller exists and stay after it is destroyed.
AdEvent<const ORQAdsData&> AdInhouseController::OnAdClickEvent;
AdEvent<const ORQAdsData&> AdInhouseController::OnAdOpenedEvent;
AdEvent<const ORQAdsData&> AdInhouseController::OnAdCloseEvent;
AdEvent<const ORQAdsData&, const AdsFailure&> AdInhouseController::OnAdOpenFailEvent;
AdEvent<const AdsFailure&> AdInhouseController::OnAdLoadFailEvent;

namespace {

bool IsHttpUrl(const std::string& url) {
  auto starts = [&](const char* prefix) {
    const std::string p = prefix;
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace

AdInhouseController::AdInhouseController()
    : videoLandscapeTemplate(ORQVideoAdsView::MakeTemplate("ORQVideoAds Landscape")),
      videoPortraitTemplate(ORQVideoAdsView::MakeTemplate("ORQVideoAds Portrait")),
      interstitialLandscapeTemplate(ORQInterstitialAdsView::MakeTemplate("ORQInterstitialAds Landscape")),
      interstitialPortraitTemplate(ORQInterstitialAdsView::MakeTemplate("ORQInterstitialAds Portrait")) {}

void AdInhouseController::Awake() {
  // The first live controller wins. A later one marks itself before Destroy, so its Start and
  // OnDestroy leave the instance and the login event alone.
  if (instance && instance != this && !instance->isDestroying()) {
    duplicate_ = true;
    plat::Destroy(gameObject());
    return;
  }
  instance = this;
}

void AdInhouseController::Start() {
  if (duplicate_) return;
  dataPath = (std::filesystem::path(plat::DataFolder::PersistentDataPath()) / STORE_FILE).string();
  adsFolder = plat::DataFolder::PersistentDataPath() + MEDIA_FOLDER;
  if (ORQCore* core = ORQCore::instance) {
    loginSource_ = core;
    // The listener captures this directly, so OnDestroy has to remove it from the same core.
    loginListener_ = core->OnLoginSuccess.Add([this] {
      LoadORQAdsData();
      RequestAds();
    });
    // Covers a login that happened before the listener was added.
    if (core->IsLoggedIn()) {
      LoadORQAdsData();
      RequestAds();
    }
  }
  RemoveFile(adsFolder, kTrimLimit);
}

void AdInhouseController::OnDestroy() {
  if (duplicate_) return;
  // The core may already be gone; only a live one still holds the listener.
  if (loginSource_ && ORQCore::instance == loginSource_) loginSource_->OnLoginSuccess.Remove(loginListener_);
  loginSource_ = nullptr;
  // Awake lets a new controller take over while this one is being destroyed, so instance may
  // already be another.
  if (instance == this) instance = nullptr;
}

// ------------------------------------------------------------ data side

void AdInhouseController::LoadORQAdsData() {
  try {
    // dataPath is empty until Start has run. When any of these checks ends the load, or FromJson
    // throws, adsStore keeps its content.
    if (dataPath.empty() || !plat::DataFolder::Exists(dataPath)) return;
    const std::string text = plat::DataFolder::ReadAllText(dataPath);
    if (text.empty()) return;
    adsStore = ORQAdsStore::FromJson(text);
  } catch (const std::exception& e) {
    plat::Log::Error(std::string("Load in-house ad store failed: ") + e.what());
  }
}

void AdInhouseController::SaveORQAdsData() {
  try {
    plat::DataFolder::WriteAllText(dataPath, adsStore.ToJson());  // temp file + rename
  } catch (const std::exception& e) {
    if (ORQService* service = ORQService::GetInstance()) service->LogException(e);
  }
}

void AdInhouseController::RequestAds() {
  // The reply can come after this component is destroyed, so the callbacks test a Ref instead of
  // capturing this.
  plat::Ref<AdInhouseController> self(this);
  ORQAds::RequestAdsCampaign(
      [self](std::optional<Campaign> campaign) {
        if (self) self->HandleCampaign(campaign);
      },
      [self](int64_t, const std::string&) {
        if (self) self->HandleCampaign(std::nullopt);
      });
}

void AdInhouseController::LoadAds() {
  LoadORQAdsData();
  RequestAds();
}

void AdInhouseController::LoadAds(ORQAdsType type) {
  plat::Ref<AdInhouseController> self(this);
  ORQAds::LoadAds(
      static_cast<int32_t>(type),
      [self](std::optional<Campaign> campaign) {
        if (self) self->HandleCampaign(campaign);
      },
      [self](int64_t, const std::string&) {
        if (self) self->HandleCampaign(std::nullopt);
      });
}

void AdInhouseController::HandleCampaign(const std::optional<Campaign>& campaign) {
  if (!campaign) {
    // Empties the copy in memory; the store file stays, and LoadORQAdsData can bring its entries
    // back.
    adsStore = ORQAdsStore{};  // nothing is ready until the next good campaign
    return;
  }
  for (const auto& item : campaign->ads) {
    // The name is joined to adsFolder below, so this test has to come before the path is built.
    if (!item.HasPlainName()) {
      plat::Log::Error("In-house ad skipped, not a plain file name: " + item.name);
      continue;
    }
    const std::string path = (std::filesystem::path(adsFolder) / item.name).string();
    std::error_code ec;
    // Media already on disk makes the ad available without a download. The error_code form reports
    // a file system error as false instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) {
      adsStore.UpdateAdsData(*campaign, item, adsFolder);
      continue;
    }
    if (!IsHttpUrl(item.url)) {
      plat::Log::Error("In-house ad skipped, media address is not http(s): " + item.url);
      continue;
    }
    StartCoroutine(Download(*campaign, item));
  }
}

// Campaign and item are taken by value because the routine outlives the caller's loop variables
// once it waits.
plat::Routine AdInhouseController::Download(Campaign campaign, AdsItem item) {
  struct Pending {
    uint64_t id = 0;
    bool done = false;
    plat::HttpResponse response;
    // If the routine's frame is destroyed during the wait, this cancels the transfer; after a
    // reply done is set and nothing is cancelled.
    ~Pending() {
      if (!done && id) plat::HttpClient::Main().Cancel(id);
    }
  };
  auto pending = std::make_shared<Pending>();
  // The client's callback gets a weak pointer, so a late reply finds nothing to write to once the
  // routine has ended.
  std::weak_ptr<Pending> weak = pending;
  plat::HttpRequest request;
  request.url = item.url;
  request.maxResponseBytes = kMaxMediaBytes;
  // Streamed to a temporary file and renamed into place only when complete.
  request.downloadPath = (std::filesystem::path(adsFolder) / item.name).string();
  ++downloads_;
  pending->id = plat::HttpClient::Main().Send(std::move(request), [weak](const plat::HttpResponse& response) {
    if (auto p = weak.lock()) {
      p->response = response;
      p->done = true;
    }
  });
  // The raw pointer stays valid because pending lives in this routine's frame during the wait.
  co_await plat::WaitUntil([p = pending.get()] { return p->done; });
  --downloads_;
  const plat::HttpResponse& r = pending->response;
  if (r.status == 0 || r.status >= 400) {
    plat::Log::Error(r.error.empty() ? "In-house ad download failed: " + item.url : r.error);
    co_return;
  }
  std::error_code ec;
  // A status below 400 does not prove that a file was written, so the ad is recorded only once its
  // file is there.
  if (!std::filesystem::is_regular_file(std::filesystem::path(adsFolder) / item.name, ec)) co_return;
  adsStore.UpdateAdsData(campaign, item, adsFolder);
  // Saved after each finished download, so the index on disk does not depend on the ones still
  // running.
  SaveORQAdsData();
}

std::optional<ORQAdsData> AdInhouseController::GetAdsData(ORQAdsType type) const {
  return adsStore.Get(static_cast<int32_t>(type));
}

bool AdInhouseController::IsNetworkEnabled() const { return plat::Network::IsReachable(); }

bool AdInhouseController::IsBannerAdsReady() const {
  // A stored ad counts as ready only while the network is reachable; the interstitial and video
  // checks follow the same rule.
  return IsNetworkEnabled() && GetAdsData(ORQAdsType::Banner).has_value();
}

bool AdInhouseController::IsInterstitialAdsReady() {
  return IsNetworkEnabled() && (GetAdsData(ORQAdsType::AdFullPortrait) || GetAdsData(ORQAdsType::AdFullLandscape));
}

bool AdInhouseController::IsVideoRewardAdsReady() {
  return IsNetworkEnabled() && (GetAdsData(ORQAdsType::VideoAdPortrait) || GetAdsData(ORQAdsType::VideoAdLandscape));
}

void AdInhouseController::RemoveFile(const std::string& folder, int limit) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  // With a limit of 30, 29 files are left alone and 30 are all removed. The list is gathered first
  // so that nothing is deleted while the directory is being iterated.
  if (static_cast<int>(files.size()) < limit) return;
  for (const auto& f : files) fs::remove(f, ec);  // a file in use stays; no error
}

// ------------------------------------------------------------ show side

void AdInhouseController::ShowAd(ORQAdsType type, OpenAd onOpenAd) {
  auto adsData = GetAdsData(type);
  if (!adsData && OnAdLoadFailEvent.HasListeners())
    OnAdLoadFailEvent.Raise(AdsFailure("Load Ad " + ToString(type) + " failed"));
  ShowAd(adsData, std::move(onOpenAd));
  // Requested even when no ad was stored, which gives the next call a chance to find one.
  LoadAds(type);
}

void AdInhouseController::ShowAd(const std::optional<ORQAdsData>& adsData, OpenAd onOpenAd) {
  if (!adsData) return;
  try {
    // A std::exception from the opener or from an opened listener becomes an open-fail event
    // instead of reaching the caller.
    if (onOpenAd) onOpenAd(*adsData);
    OnAdOpenedEvent.Raise(*adsData);
  } catch (const std::exception& e) {
    OnAdOpenFailEvent.Raise(*adsData, AdsFailure(e.what()));
  }
  ORQAds::ActionAds(ActionAdsData::AdsActionType::Show, static_cast<int32_t>(adsData->type), adsData->id);
}

void AdInhouseController::ShowInterstitial(std::function<void()> onAdClosed) {
  OnShowInterstitialAd([this, onAdClosed](const ORQAdsData& ad) {
    // The template follows the ad's own type, not the current screen; anything but AdFullLandscape
    // gets the portrait one.
    const auto& tpl = ad.type == ORQAdsType::AdFullLandscape ? interstitialLandscapeTemplate : interstitialPortraitTemplate;
    ORQInterstitialAds::Spawn(tpl, ad, onAdClosed);
  });
}

void AdInhouseController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  // This callback runs before OnShowVideoAd returns, so capturing this needs no Ref.
  OnShowVideoAd([this, onUserEarnedReward, onAdClosed](const ORQAdsData& ad) {
    const auto& tpl = ad.type == ORQAdsType::VideoAdLandscape ? videoLandscapeTemplate : videoPortraitTemplate;
    ORQVideoAds::Spawn(tpl, ad, onUserEarnedReward, onAdClosed);
  });
}

void AdInhouseController::OnClickAd(const ORQAdsData& adsData) {
  OnAdClickEvent.Raise(adsData);
  plat::UrlOpener::OpenURL(adsData.urlRedirect);
}

void AdInhouseController::OnCLoseAd(const ORQAdsData& adsData) { OnAdCloseEvent.Raise(adsData); }

}  // namespace orq
