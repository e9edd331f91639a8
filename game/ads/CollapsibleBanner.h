#pragma once
// The bottom banner straight from the mobile-ads SDK: collapsible on the first level after the
// menu, plain otherwise. While none has loaded it asks again every 3 s.
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace plat {
class BannerView;
struct AdValue;
}  // namespace plat

namespace game {

class CollapsibleBanner : public plat::Component {
 public:
  static inline CollapsibleBanner* Instance = nullptr;
  static constexpr double RETRY_SECONDS = 3.0;

  std::string AD_UNIT_ID;
  std::unique_ptr<plat::BannerView> _bannerView;
  bool firstInGamePlay = false;
  bool isCollapseAdsLoaded = false;
  float timeStamp = 0;

  CollapsibleBanner();
  ~CollapsibleBanner() override;

  void LoadAd(bool isCollapse);
  void LoadBannerAd();
  void CreateBannerView();
  void DestroyBannerView();
  void HideAd();
  bool IsCollapseAdsReady() const { return isCollapseAdsLoaded; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool CanShow() const;
  void LoadWith(bool isCollapse);
  void ListenToAdEvents();
  void OnPaid(const plat::AdValue& value);
  bool initialised_ = false;
};

}  // namespace game
