/*
 * Runs the picture ad without drawing anything: Spawn hands the ad to a fresh object, Start loads
 * the file and begins the countdown, and each step is passed to onStateChanged. Clicks and the
 * close go on to the controller when one exists.
 */
#include "sdk/ads/ORQInterstitialAds.h"

#include <fstream>
#include <sstream>

#include "sdk/ads/AdInhouseController.h"
#include "sdk/ads/ORQAds.h"

namespace orq {

ORQInterstitialAds* ORQInterstitialAds::Spawn(const plat::Template& tpl, const ORQAdsData& ad,
                                              std::function<void()> close) {
  plat::GameObject* object = plat::Instantiate(tpl);
  auto* view = object ? object->GetComponentInChildren<ORQInterstitialAds>(true) : nullptr;
  if (!view) throw std::runtime_error("interstitial template has no ORQInterstitialAds");
  view->Init(ad, std::move(close));
  return view;
}

void ORQInterstitialAds::Init(const ORQAdsData& ad, std::function<void()> close) {
  adsData = ad;
  onClose = std::move(close);
}

void ORQInterstitialAds::Start() {
  if (adsData) {
    std::ifstream in(adsData->GetAdsPath(), std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    adsImageBytes = bytes.str();
    // An existing but empty file still counts as visible, because copying its buffer leaves the
    // input stream good.
    adsImageVisible = in.good() || !adsImageBytes.empty();
  }
  StartCoroutine(CountDown());
}

plat::Routine ORQInterstitialAds::CountDown() {
  closeBtnVisible = false;
  eslapseTime = 0;
  countDownCircleVisible = true;
  // With waitTime 5 the text runs 5, 4, 3, 2, 1 and the fill 1, 0.8, 0.6, 0.4, 0.2. A waitTime of
  // 0 skips the loop and shows the close button at once.
  while (eslapseTime < waitTime) {
    countDownText = std::to_string(static_cast<int>(waitTime - eslapseTime));
    countDownFill = 1 - eslapseTime / waitTime;
    Changed();
    co_await plat::WaitRealtime(1);
    eslapseTime += 1;
  }
  countDownCircleVisible = false;
  closeBtnVisible = true;
  Changed();
}

void ORQInterstitialAds::Changed() {
  if (onStateChanged) onStateChanged(*this);
}

void ORQInterstitialAds::OnClickAds() {
  if (!adsData) return;
  ORQAds::ActionAds(ActionAdsData::AdsActionType::Click, static_cast<int32_t>(adsData->type), adsData->id);
  if (AdInhouseController::instance) AdInhouseController::instance->OnClickAd(*adsData);
}

void ORQInterstitialAds::OnClickClose() {
  if (closed_ || !closeBtnVisible) return;  // the button is hidden during the countdown
  // Set before the calls below, so a second press cannot report the close or run onClose again.
  closed_ = true;
  if (adsData && AdInhouseController::instance) AdInhouseController::instance->OnCLoseAd(*adsData);
  plat::Destroy(gameObject());
  if (onClose) onClose();
}

}  // namespace orq
