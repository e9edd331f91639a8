/*
 * Draws one owner's bottom banner, either as a strip or as a taller opened card. Present stores
 * the new state and Build makes the matching content; Collapse, called by the arrow or by the
 * timer in Update, changes expanded_ and builds again. The root object survives these rebuilds,
 * and only its Content child is replaced.
 */
#include "platform/adviews/BannerAdView.h"

#include "platform/adviews/AdCreative.h"
#include "platform/adviews/AdWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shape.h"
#include "platform/render/Text.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"

namespace plat {

using W = AdWidgets;

BannerAdView* BannerAdView::Create(Transform* parent, const std::string& owner, const std::string& adUnitId,
                                   bool collapsible) {
  // The bottom pivot keeps the lower edge in place, so the banner grows upwards when Build raises
  // its height from 170 to 560.
  GameObject* root = W::Rect("Banner_" + owner, parent, W::kBottom, {0, 0}, {kWidth, kHeight});
  auto* view = root->AddComponent<BannerAdView>();
  view->owner_ = owner;
  view->Present(adUnitId, collapsible);
  return view;
}

// The fields are set before Build, which reads the unit and the expanded state. Each call also
// restarts the auto-collapse time.
void BannerAdView::Present(const std::string& adUnitId, bool collapsible) {
  adUnitId_ = adUnitId;
  collapsible_ = collapsible;
  expanded_ = collapsible;
  openedAt_ = Time::unscaledTimeTicks();
  gameObject()->SetActive(true);
  Build();
}

void BannerAdView::Collapse() {
  // Does nothing on a strip, so the arrow and the timer can both ask for the fold.
  if (!expanded_) return;
  expanded_ = false;
  Log::Info("Ad view collapses the banner");
  Build();
}

void BannerAdView::Update() {
  if (!expanded_ || autoCollapseSeconds < 0) return;
  // Measured in unscaled time, so the game's time scale does not delay the fold.
  if (Time::TicksToSeconds(Time::unscaledTimeTicks() - openedAt_) >= autoCollapseSeconds) Collapse();
}

void BannerAdView::Build() {
  if (content_ != nullptr) {
    // Gone at the end of the frame; hidden now so only the new face shows and takes presses.
    content_->SetActive(false);
    Destroy(content_);
  }
  // The old button goes away with the old content; a strip has none, so collapseButton() then
  // returns null.
  collapse_ = nullptr;
  const float h = expanded_ ? kExpandedHeight : kHeight;
  GetComponent<RectTransform>()->sizeDelta = {kWidth, h};
  content_ = W::Stretch("Content", transform());
  Transform* t = content_->transform();
  // The key does not include the expanded state, so folding keeps the same advertiser.
  const Advertiser& ad = AdCreative::Pick(owner_ + adUnitId_);
  Shape* back = W::Stretch("Back", t)->AddComponent<Shape>();
  back->cornerRadius = 0;
  back->gradient = true;
  back->color = ad.top;
  back->bottomColor = ad.bottom;
  back->outlineWidth = 3;
  back->outlineColor = Color::white().WithAlpha(0.8f);
  back->raycastTarget = true;  // presses on the banner stay on it
  if (expanded_) {
    AdCreative::Logo(t, W::kTop, {-300, -60}, 260, ad);
    W::Label("Product", t, ad.product, W::kTop, {130, -90}, {600, 100}, 70, Color::white(), true)->outlineWidth = 3;
    W::Label("Tagline", t, ad.tagline, W::kTop, {130, -200}, {600, 70}, 44, Color::white().WithAlpha(0.9f));
    W::TextButton("CallToAction", t, ad.callToAction, W::kBottom, {0, 60}, {560, 130}, ad.accent.Scaled(0.9f),
                  [p = ad.product] { Log::Info("Banner creative clicked: " + p); }, 56);
    // The fold-down arrow sits on a tab above the banner's top edge.
    collapse_ = W::TextButton("Collapse", t, "v", W::kTopRight, {-40, 60}, {120, 70}, Color(0.15f, 0.15f, 0.2f, 0.9f),
                              [this] { Collapse(); }, 48);
  } else {
    // In the 170 high strip the 130 logo leaves 20 above and below. The texts span 200 to 700
    // across and the button 740 to 1040, so they do not overlap.
    AdCreative::Logo(t, W::kBottomLeft, {40, 20}, 130, ad);
    W::Label("Product", t, ad.product, W::kBottomLeft, {200, 80}, {500, 70}, 50, Color::white(), true)->alignment =
        TextAnchor::MiddleLeft;
    W::Label("Tagline", t, ad.tagline, W::kBottomLeft, {200, 20}, {500, 56}, 34, Color::white().WithAlpha(0.9f))
        ->alignment = TextAnchor::MiddleLeft;
    W::TextButton("CallToAction", t, ad.callToAction, W::kBottomRight, {-40, 35}, {300, 100}, ad.accent.Scaled(0.9f),
                  [p = ad.product] { Log::Info("Banner creative clicked: " + p); }, 40);
  }
  W::Badge(t, W::kTopLeft, {8, -8}, 40);
}

}  // namespace plat
