/*
 * Builds a hidden tile once in Awake and then follows ORQAdsIcon through its onStateChanged
 * callback. Apply makes the sprite from the icon's bytes and switches the tile on or off; a press
 * goes the other way, to the icon's OnClickAds. Place works only after Awake has built the tile.
 */
#include "sdk/ads/ORQAdsIconView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shape.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "sdk/ads/AdMediaSprites.h"
#include "sdk/ads/AdViewParts.h"
#include "sdk/ads/ORQAdsIcon.h"

namespace orq {

void ORQAdsIconView::Awake() {
  icon_ = GetComponent<ORQAdsIcon>();
  if (!icon_) {
    plat::Log::Warning("ORQAdsIconView needs an ORQAdsIcon on its object");
    return;
  }
  using P = AdViewParts;
  P::EnsureTopCanvas(gameObject());
  // Anchored to the top right corner, so the negative offsets move the tile left and down into the
  // parent.
  tile_ = P::Rect("IconBackground", transform(), {1, 1}, {1, 1}, {-150, -330}, {180, 180});
  // The whole tile takes the press, also where the picture is transparent.
  P::Picture(tile_, "", plat::Color::clear());
  button_ = P::MakeButton(tile_, [this] { if (icon_) icon_->OnClickAds(); });
  auto* frame = P::Stretch("Frame", tile_->transform())->AddComponent<plat::Shape>();
  frame->cornerRadius = 180 * kCornerRadius;
  frame->color = plat::Color::white();
  frame->shadow = 10;
  // Stretched but 12 units smaller than the tile, 168 of 180, which leaves a white border of the
  // frame visible.
  adsImage_ = P::Picture(P::Rect("AdsImage", tile_->transform(), {0, 0}, {1, 1}, {0, 0}, {-12, -12}), "",
                         plat::Color::white());
  adsImage_->raycastTarget = false;
  tile_->SetActive(false);
  icon_->onStateChanged = [this](ORQAdsIcon& icon) { Apply(icon); };
}

void ORQAdsIconView::OnDestroy() {
  // The callback holds this view, so it is taken off an icon that lives on; when the icon or the
  // whole object is going away too, it is left alone.
  if (icon_ && !gameObject()->isDestroying() && !icon_->isDestroying()) icon_->onStateChanged = nullptr;
}

void ORQAdsIconView::Place(plat::Vector2 anchor, plat::Vector2 position, float size) {
  // There is no tile if Awake found no icon.
  if (!tile_) return;
  auto* rt = tile_->GetComponent<plat::RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->anchoredPosition = position;
  rt->sizeDelta = {size, size};
  // The frame's radius is in units and has to follow the size: 100 gives 20.
  if (auto* frame = tile_->transform()->Find("Frame")) frame->gameObject()->GetComponent<plat::Shape>()->cornerRadius = size * kCornerRadius;
}

void ORQAdsIconView::Apply(ORQAdsIcon& icon) {
  // The picture is made once. A failed attempt is not repeated at later state changes, and later
  // bytes do not replace the first picture.
  if (!imageTried_ && icon.iconBackgroundVisible) {
    imageTried_ = true;
    adsImage_->sprite = AdMediaSprites::Picture(icon.adsImageBytes, kCornerRadius, &imageError_);
    if (adsImage_->sprite.empty())
      plat::Log::Warning("In-house icon " + (icon.adsData ? icon.adsData->fileName : std::string("?")) +
                         " not shown: " + imageError_);
  }
  // A tile without its picture would advertise nothing.
  tile_->SetActive(icon.iconBackgroundVisible && !adsImage_->sprite.empty());
}

}  // namespace orq
