/*
 * Connects the AdPresenter to the ad views on screen. Install builds a canvas and registers the
 * overlay, after which requests arrive through ShowFullScreen and SetBanner. Each owner has one
 * banner view that is hidden and reused, while every full-screen ad gets a fresh view that
 * destroys itself on closing.
 */
#include "platform/adviews/AdOverlay.h"

#include "platform/adviews/AdWidgets.h"
#include "platform/adviews/BannerAdView.h"
#include "platform/adviews/FullScreenAdView.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"

namespace plat {

AdOverlay* AdOverlay::Install(const std::string& appName, double autoCloseSeconds) {
  GameObject* g = GameObject::Create("[AdOverlay]");
  DontDestroyOnLoad(g);
  auto* canvas = g->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* overlay = g->AddComponent<AdOverlay>();
  overlay->appName = appName;
  overlay->autoCloseSeconds = autoCloseSeconds;
  // Registered last, so the presenter gets an overlay whose settings are already in place.
  AdPresenter::SetView(overlay);
  return overlay;
}

void AdOverlay::Awake() {
  // Banners under the full-screen ads.
  banners_ = AdWidgets::Stretch("Banners", transform())->transform();
  fullScreen_ = AdWidgets::Stretch("FullScreen", transform())->transform();
}

void AdOverlay::OnDestroy() {
  // Only the current view unregisters itself; an old overlay going away must not remove its
  // successor.
  if (AdPresenter::View() == this) AdPresenter::SetView(nullptr);
}

void AdOverlay::ShowFullScreen(const FullScreenAdSpec& ad, std::function<void(bool)> closed) {
  // A later ad (the app-open one after an interstitial) goes on top.
  FullScreenAdView::Create(fullScreen_, ad, std::move(closed), appName, autoCloseSeconds);
}

void AdOverlay::SetBanner(const std::string& owner, const std::string& adUnitId, bool visible, bool collapsible) {
  auto it = bannerViews_.find(owner);
  BannerAdView* view = it == bannerViews_.end() ? nullptr : it->second;
  if (!visible) {
    // Hidden, not destroyed: the map keeps its pointer and the next show reuses the view.
    if (view != nullptr) view->gameObject()->SetActive(false);
    return;
  }
  if (view == nullptr) {
    // Its kind is what the load asked for, never who owns it.
    bannerViews_[owner] = BannerAdView::Create(banners_, owner, adUnitId, collapsible);
    // With an auto-close delay of 2 the banner folds after 3 + 2 = 5 seconds.
    if (autoCloseSeconds >= 0) bannerViews_[owner]->autoCollapseSeconds = kAutoCollapseAfter + autoCloseSeconds;
  } else if (collapsible || !view->gameObject()->activeSelf() || view->adUnitId() != adUnitId) {
    // A plain request for the unit already showing does not get here, so it neither rebuilds the
    // banner nor folds an expanded one.
    view->Present(adUnitId, collapsible);
  }
  // The banner shown last lies on top.
  bannerViews_[owner]->transform()->SetAsLastSibling();
}

FullScreenAdView* AdOverlay::TopFullScreen() const {
  auto views = FullScreenViews();
  // Views are listed in child order, so the last is the topmost.
  return views.empty() ? nullptr : views.back();
}

std::vector<FullScreenAdView*> AdOverlay::FullScreenViews() const {
  std::vector<FullScreenAdView*> out;
  for (int i = 0; i < fullScreen_->childCount(); ++i) {
    GameObject* g = fullScreen_->GetChild(i)->gameObject();
    // A closed ad can remain a child until its destruction completes, and must not count as
    // showing.
    if (g->isDestroying()) continue;
    if (auto* v = g->GetComponent<FullScreenAdView>()) out.push_back(v);
  }
  return out;
}

BannerAdView* AdOverlay::Banner(const std::string& owner) const {
  auto it = bannerViews_.find(owner);
  if (it == bannerViews_.end() || !it->second->gameObject()->activeSelf()) return nullptr;
  return it->second;
}

}  // namespace plat
