/*
 * Waits for the delay, takes the cached icon ad and reads its picture file into memory. Changes of
 * visibility are announced through onStateChanged, which a view has to set before Start to see the
 * first one. With no cached ad a load is started and this run ends without an icon.
 */
#include "sdk/ads/ORQAdsIcon.h"

#include <fstream>
#include <sstream>

#include "platform/system/UrlOpener.h"
#include "sdk/ads/AdInhouseController.h"
#include "sdk/ads/ORQAds.h"

namespace orq {

void ORQAdsIcon::Start() { StartCoroutine(ShowAfterDelay()); }

plat::Routine ORQAdsIcon::ShowAfterDelay() {
  iconBackgroundVisible = false;
  Changed();
  co_await plat::WaitRealtime(static_cast<float>(delay));
  AdInhouseController* controller = AdInhouseController::instance;
  if (!controller) co_return;
  adsData = controller->GetAdsData(ORQAdsType::Icon);
  if (!adsData) {
    controller->LoadAds(ORQAdsType::Icon);
    co_return;
  }
  controller->ShowAd(ORQAdsType::Icon, [this](const ORQAdsData& ad) {
    std::ifstream in(ad.GetAdsPath(), std::ios::binary);
    if (!in) {
      iconBackgroundVisible = false;
      Changed();
      return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The bytes must be in place before Changed, because the view reads them inside that call.
    adsImageBytes = bytes.str();
    iconBackgroundVisible = true;
    Changed();
  });
}

void ORQAdsIcon::Changed() {
  if (onStateChanged) onStateChanged(*this);
}

void ORQAdsIcon::OnClickAds() {
  if (!adsData) return;
  ORQAds::ActionAds(ActionAdsData::AdsActionType::Click, static_cast<int32_t>(adsData->type), adsData->id);
  plat::UrlOpener::OpenURL(adsData->urlRedirect);
}

}  // namespace orq
