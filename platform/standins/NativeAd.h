#pragma once
// Stand-in native ad: its parts and the registration of the game's objects that show them.
// "ads-native-icon" false gives ads without an icon picture.
#include <memory>
#include <string>
#include <vector>

#include "platform/standins/MobileAdsTypes.h"
#include "platform/standins/StandinEvent.h"

namespace plat {

class GameObject;

class NativeAd {
 public:
  explicit NativeAd(std::string adUnitId);

  StandinEvent<const AdValue&> OnPaidEvent;

  std::shared_ptr<AdPicture> GetIconTexture() const { return icon_; }
  std::shared_ptr<AdPicture> GetAdChoicesLogoTexture() const { return adChoices_; }
  std::string GetHeadlineText() const { return headline_; }
  std::string GetCallToActionText() const { return callToAction_; }
  std::string GetAdvertiserText() const { return advertiser_; }
  std::vector<std::shared_ptr<AdPicture>> GetImageTextures() const { return images_; }
  ResponseInfo GetResponseInfo() const { return response_; }

  bool RegisterIconImageGameObject(GameObject* obj) { return Register("icon", obj); }
  bool RegisterAdChoicesLogoGameObject(GameObject* obj) { return Register("adChoices", obj); }
  bool RegisterHeadlineTextGameObject(GameObject* obj) { return Register("headline", obj); }
  bool RegisterCallToActionGameObject(GameObject* obj) { return Register("callToAction", obj); }
  bool RegisterAdvertiserTextGameObject(GameObject* obj) { return Register("advertiser", obj); }
  // The object registered last for a part ("icon", "headline", ...); null when none.
  GameObject* Registered(const std::string& part) const;

  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  // The stand-in pays once its parts are registered (its impression).
  void RecordImpression();

 private:
  bool Register(const std::string& part, GameObject* obj);

  std::string adUnitId_;
  std::shared_ptr<AdPicture> icon_, adChoices_;
  std::string headline_, callToAction_, advertiser_;
  std::vector<std::shared_ptr<AdPicture>> images_;
  ResponseInfo response_;
  std::vector<std::pair<std::string, GameObject*>> registered_;
  bool destroyed_ = false, paid_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Loads native ads for one unit.
class AdLoader {
 public:
  explicit AdLoader(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  ~AdLoader() { alive_.reset(); }
  AdLoader(const AdLoader&) = delete;
  AdLoader& operator=(const AdLoader&) = delete;

  StandinEvent<std::shared_ptr<NativeAd>> OnNativeAdLoaded;
  StandinEvent<const AdError&> OnAdFailedToLoad;
  StandinEvent<> OnNativeAdClicked, OnNativeAdClosed, OnNativeAdImpression;

  void LoadAd(const AdRequest& request);

 private:
  std::string adUnitId_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plat
