/*
 * Shows one full-screen ad and reports whether it was watched to its end. Create builds the
 * app-open page or the cover with a countdown, fades it in and sets the first countdown state;
 * Update then refreshes that state and may close the ad by itself. The buttons and the timer both
 * go through PressClose, which decides whether closing is allowed and what counts as watched.
 * Finish then removes the view and hands the result to the callback.
 */
#include "platform/adviews/FullScreenAdView.h"

#include <algorithm>
#include <cmath>

#include "platform/adviews/AdCreative.h"
#include "platform/adviews/AdWidgets.h"
#include "platform/anim/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/Image.h"
#include "platform/render/Shape.h"
#include "platform/render/Text.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"

namespace plat {

using W = AdWidgets;

namespace {
constexpr float kFadeSeconds = 0.2f;
const Color kPillGray = Color(0, 0, 0, 0.55f);
const Color kPillGreen = Color::Hex(0x2e9d4a);
}  // namespace

FullScreenAdView* FullScreenAdView::Create(Transform* parent, const FullScreenAdSpec& ad,
                                           std::function<void(bool)> closed, const std::string& appName,
                                           double autoCloseSeconds) {
  GameObject* root = W::Stretch("FullScreenAd_" + ad.format, parent);
  auto* view = root->AddComponent<FullScreenAdView>();
  // The ad data is stored before either page is built, since the builders take their unit, format
  // and network from it.
  view->ad_ = ad;
  view->closed_ = std::move(closed);
  view->autoClose_ = autoCloseSeconds;
  view->openedAt_ = Time::unscaledTimeTicks();
  view->group_ = root->AddComponent<CanvasGroup>();
  view->group_->alpha = 0;
  if (view->isAppOpen()) {
    view->BuildAppOpen(appName);
  } else {
    view->BuildCover(appName);
  }
  CanvasGroup* group = view->group_;
  // The closure holds a raw pointer to the CanvasGroup, so the tween is linked to the object that
  // owns it.
  Tween::Value(0, 1, kFadeSeconds, [group](float a) { group->alpha = a; }).SetUpdate(true).SetLink(root);
  // Called at once so that an interstitial does not start with its close button visible and an
  // empty countdown.
  view->Refresh();
  Log::Info("Ad view shows " + ad.format + " " + ad.adUnitId);
  return view;
}

void FullScreenAdView::BuildCover(const std::string&) {
  Transform* t = transform();
  // The cover takes every press, so nothing of the game below reacts while it is up.
  auto* dim = W::Stretch("Dim", t)->AddComponent<Image>();
  dim->color = Color(0.02f, 0.02f, 0.06f, 0.9f);
  // The network name is part of the key, so one ad unit can show different advertisers for
  // different networks.
  const Advertiser& adv = AdCreative::Pick(ad_.adUnitId + ad_.format + ad_.networkName);
  AdCreative::Build(t, {0, -20}, {900, 1300}, adv);

  W::Badge(t, W::kTopLeft, {40, -60}, 56);
  countdownPill_ = W::Panel("Countdown", t, W::kTopRight, {-30, -52}, {330, 76}, kPillGray, 38);
  countdown_ = W::Label("Text", countdownPill_->transform(), "", W::kCenter, {0, 0}, {310, 70}, 40, Color::white(), true);
  close_ = W::TextButton("Close", t, "X", W::kTopRight, {-30, -40}, {100, 100}, Color(0.2f, 0.2f, 0.24f, 0.95f),
                         [this] { PressClose(); }, 50);
  W::Label("Network", t, "Sponsored - " + (ad_.networkName.empty() ? std::string("stand-in") : ad_.networkName),
           W::kBottom, {0, 50}, {900, 50}, 32, Color::white().WithAlpha(0.7f));
}

void FullScreenAdView::BuildAppOpen(const std::string& appName) {
  Transform* t = transform();
  auto* back = W::Stretch("Background", t)->AddComponent<Shape>();
  back->cornerRadius = 0;
  back->gradient = true;
  back->color = Color::Hex(0x2b5876);
  back->bottomColor = Color::Hex(0x4e4376);
  back->raycastTarget = true;  // covers the game's buttons
  W::Label("AppName", t, appName, W::kTop, {0, -220}, {960, 160}, 110, Color::white(), true)->outlineWidth = 4;
  W::Label("Welcome", t, "Welcome back!", W::kTop, {0, -380}, {900, 80}, 52, Color::white().WithAlpha(0.85f));
  const Advertiser& adv = AdCreative::Pick(ad_.adUnitId + "APPOPEN");
  AdCreative::Build(t, {0, -30}, {760, 860}, adv);
  W::Badge(t, W::kTopLeft, {40, -60}, 56);
  // This page's only way out; it has no countdown or close button, which is why Refresh leaves it
  // alone.
  continue_ = W::TextButton("Continue", t, "Continue to app  >", W::kBottom, {0, 150}, {640, 140},
                            Color::Hex(0x27ae60), [this] { PressClose(); }, 54);
}

double FullScreenAdView::RemainingSeconds() const {
  const double elapsed = Time::TicksToSeconds(Time::unscaledTimeTicks() - openedAt_);
  // Never negative: of a 5 second countdown, 1.8 remain after 3.2 seconds and 0 after 7.
  return std::max(0.0, ad_.countdownSeconds - elapsed);
}

bool FullScreenAdView::closeVisible() const {
  // An app-open page has only the continue button, so that one answers for it.
  if (continue_ != nullptr) return continue_->gameObject()->activeSelf();
  return close_ != nullptr && close_->gameObject()->activeSelf();
}

void FullScreenAdView::Refresh() {
  if (isAppOpen()) return;
  const double left = RemainingSeconds();
  // Rounded up, so 1.8 seconds show as 2 and 0.2 as 1, and the text never reads 0 while the close
  // is still held back.
  const int whole = static_cast<int>(std::ceil(left));
  if (left > 0) {
    countdown_->text = (isRewarded() ? "Reward in " : "Close in ") + std::to_string(whole);
    countdownPill_->color = kPillGray;
  } else {
    // A finished interstitial gets an empty text and a clear pill, so the countdown disappears
    // while its object stays active.
    countdown_->text = isRewarded() ? "Reward granted!" : "";
    countdownPill_->color = isRewarded() ? kPillGreen : Color::clear();
  }
  // The interstitial's close waits for the countdown; the rewarded one may be closed early.
  close_->gameObject()->SetActive(isRewarded() || left <= 0);
  countdownPill_->transform()->localPosition.x = close_->gameObject()->activeSelf() ? -120.0f : 0.0f;
}

void FullScreenAdView::Update() {
  if (isClosed()) return;
  Refresh();
  if (autoClose_ < 0) return;
  const double elapsed = Time::TicksToSeconds(Time::unscaledTimeTicks() - openedAt_);
  // Steered runs without a player: close as one would, early when rewarded ads are set to be cut short.
  double at = (isAppOpen() ? 0 : ad_.countdownSeconds) + autoClose_;
  // With a 5 second countdown and a delay of 1, the ad closes at 6 seconds, or at 2.5 if it is
  // rewarded and set to close early. That early close is reported as not watched. An app-open ad
  // ignores the countdown and closes at 1.
  if (isRewarded() && StandinSettings::AdsCloseEarly()) at = std::min(at, ad_.countdownSeconds * 0.5);
  if (elapsed >= at) PressClose();
}

void FullScreenAdView::PressClose() {
  // The object can outlive its closing until the end of the frame, so a second press must be
  // ignored.
  if (isClosed()) return;
  if (!isAppOpen() && !isRewarded() && !countdownOver()) return;  // not clickable yet
  // Only a rewarded ad can be reported as unwatched: an interstitial gets here after its
  // countdown, and an app-open ad has none to wait for.
  const bool watched = !isRewarded() || countdownOver();
  Log::Info(std::string("Ad view closed ") + ad_.format + (watched ? "" : " before its end"));
  Finish(watched);
}

void FullScreenAdView::Finish(bool watched) {
  // The callback is moved out and its field cleared before the call, so it cannot be called twice,
  // even if it leads back into this view. After Destroy only the local copy is used, and the
  // callback is free to open another ad.
  auto done = std::move(closed_);
  closed_ = nullptr;
  Destroy(gameObject());
  if (done) done(watched);
}

}  // namespace plat
