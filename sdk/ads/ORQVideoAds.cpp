/*
 * Runs the rewarded video ad without drawing it: Start sets the path and begins the countdown,
 * whose end shows the buttons and then pays the reward. Time is counted in real seconds, not by
 * the video's length. Closing is a separate step that tells the controller and the caller.
 */
#include "sdk/ads/ORQVideoAds.h"

#include <charconv>

#include "sdk/ads/AdInhouseController.h"
#include "sdk/ads/ORQAds.h"

namespace orq {

namespace {

// Shortest text that reads back as the same float: 15 gives "15" and 2.5 gives "2.5", where
// std::to_string would give "15.000000".
std::string Decimal(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::to_string(v);
}

}  // namespace

ORQVideoAds* ORQVideoAds::Spawn(const plat::Template& tpl, const ORQAdsData& ad, std::function<void()> reward,
                                std::function<void()> close) {
  plat::GameObject* object = plat::Instantiate(tpl);
  auto* view = object ? object->GetComponentInChildren<ORQVideoAds>(true) : nullptr;
  if (!view) throw std::runtime_error("video template has no ORQVideoAds");
  view->Init(ad, std::move(reward), std::move(close));
  return view;
}

void ORQVideoAds::Init(const ORQAdsData& ad, std::function<void()> reward, std::function<void()> close) {
  adsData = ad;
  onUserEarnedReward = std::move(reward);
  onClose = std::move(close);
}

void ORQVideoAds::Start() {
  if (adsData && adsData->IsAvailable()) {
    videoPath = adsData->GetAdsPath();
    playing = true;
  }
  // Runs even when the file is missing, so the reward and the close button still come.
  StartCoroutine(CountDown());
}

plat::Routine ORQVideoAds::CountDown() {
  closeBtnVisible = false;
  eslapseTime = 0;
  while (eslapseTime < waitTime) {
    countDownText = Decimal(waitTime - eslapseTime);
    countDownFill = 1 - eslapseTime / waitTime;
    Changed();
    co_await plat::WaitRealtime(1);
    eslapseTime += 1;
  }
  countDownCircleVisible = false;
  closeBtnVisible = true;
  installBtnVisible = true;
  Changed();
  // Earned by watching, before and independent of closing.
  if (!rewarded_) {
    // Set before the callback, so rewardPaid() is already true inside it.
    rewarded_ = true;
    if (onUserEarnedReward) onUserEarnedReward();
  }
}

void ORQVideoAds::Changed() {
  if (onStateChanged) onStateChanged(*this);
}

void ORQVideoAds::OnClickAds() {
  if (!adsData) return;
  ORQAds::ActionAds(ActionAdsData::AdsActionType::Click, static_cast<int32_t>(adsData->type), adsData->id);
  if (AdInhouseController::instance) AdInhouseController::instance->OnClickAd(*adsData);
}

void ORQVideoAds::OnClickClose() {
  // Presses before the countdown ends and repeated presses are dropped.
  if (closed_ || !closeBtnVisible) return;
  closed_ = true;
  plat::Destroy(gameObject());
  if (adsData && AdInhouseController::instance) AdInhouseController::instance->OnCLoseAd(*adsData);
  if (onClose) onClose();
}

}  // namespace orq
