/*
 * Works out a graphic's opacity and whether a screen point hits it, asking canvas and groups first
 * and testing rect and masks last.
 */
#include "platform/render/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/RectMask.h"
#include "platform/render/RectTransform.h"

namespace plat {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::AlphaOf(gameObject()); }

bool Graphic::ContainsScreenPoint(Vector2 screen) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // A null canvas does not refuse the point; only one that is disabled or has raycasts off does.
  if (Canvas* c = rt->canvas(); c && (!c->raycasts || !c->enabled())) return false;
  if (!CanvasGroup::BlocksRaycastsOf(gameObject())) return false;
  return rt->ContainsScreenPoint(screen) && RectMask::Passes(gameObject(), screen);
}

}  // namespace plat
