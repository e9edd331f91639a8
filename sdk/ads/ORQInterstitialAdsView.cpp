/*
 * Draws the picture ad and sends its presses back to the ORQInterstitialAds on the same object.
 * Awake builds all widgets hidden or empty and then hooks onStateChanged; from there Apply copies
 * the state into the widgets at each change, and nothing is polled per frame.
 */
#include "sdk/ads/ORQInterstitialAdsView.h"

#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "sdk/ads/AdMediaSprites.h"
#include "sdk/ads/ORQInterstitialAds.h"

namespace orq {

plat::Template ORQInterstitialAdsView::MakeTemplate(std::string name) {
  return [name](plat::Transform* parent) {
    auto* object = plat::GameObject::Create(name, parent);
    // Added before the skin, whose Awake looks it up on the same object.
    object->AddComponent<ORQInterstitialAds>();
    object->AddComponent<ORQInterstitialAdsView>();
    return object;
  };
}

void ORQInterstitialAdsView::Awake() {
  view_ = GetComponent<ORQInterstitialAds>();
  if (!view_) {
    plat::Log::Warning("ORQInterstitialAdsView needs an ORQInterstitialAds on its object");
    return;
  }
  using P = AdViewParts;
  P::EnsureTopCanvas(gameObject());
  plat::GameObject* backdrop = P::Stretch("AdArea", transform());
  P::Picture(backdrop, "", plat::Color::Hex(0x05070c, 0.94f));  // also keeps presses off the game
  area_ = P::MakeButton(backdrop, [this] { if (view_) view_->OnClickAds(); }, 1);
  adsImage_ = P::Picture(P::Stretch("AdsImage", backdrop->transform()), "", plat::Color::white());
  adsImage_->preserveAspect = true;
  // The picture lies over the backdrop, so it must let presses through to the button there.
  adsImage_->raycastTarget = false;
  adsImage_->gameObject()->SetActive(false);

  P::Label(P::Rect("AdBadge", transform(), {0, 1}, {0, 1}, {90, -70}, {120, 60}), P::Say("orq_ads_badge", "Ad"), 40);
  // Countdown and close button share one corner; the countdown state shows one or the other.
  count_ = P::MakeCountDown(transform(), {1, 1}, {-110, -110}, 140);
  count_.root->SetActive(false);
  close_ = P::MakeCloseButton(transform(), {1, 1}, {-110, -110}, 130, [this] { if (view_) view_->OnClickClose(); });
  close_->gameObject()->SetActive(false);
  // Hooked last, since Apply uses the widgets made above without null checks.
  view_->onStateChanged = [this](ORQInterstitialAds& v) { Apply(v); };
}

void ORQInterstitialAdsView::OnDestroy() {
  // Only this skin goes: the view stays and must not call into it.
  if (view_ && !gameObject()->isDestroying() && !view_->isDestroying()) view_->onStateChanged = nullptr;
}

void ORQInterstitialAdsView::Apply(ORQInterstitialAds& v) {
  if (!imageTried_ && v.adsImageVisible) {
    // Set before decoding, so a broken picture is tried and logged once and not again at every
    // countdown step.
    imageTried_ = true;
    adsImage_->sprite = AdMediaSprites::Picture(v.adsImageBytes, 0, &imageError_);
    if (adsImage_->sprite.empty())
      plat::Log::Warning("In-house ad " + (v.adsData ? v.adsData->fileName : std::string("?")) +
                         " shown without its picture: " + imageError_);
  }
  adsImage_->gameObject()->SetActive(v.adsImageVisible && !adsImage_->sprite.empty());
  count_.root->SetActive(v.countDownCircleVisible);
  count_.fill->fillAmount = v.countDownFill;
  count_.text->text = v.countDownText;
  close_->gameObject()->SetActive(v.closeBtnVisible);
}

}  // namespace orq
