/*
 * Follows the hero's onDag flag and acts only when it changes. Lifting records each sprite's
 * sorting order and that of the number's canvas before raising them; putting back restores those
 * records.
 */
#include "game/play/HeroDrawOrder.h"

#include <algorithm>

#include "game/play/PlayArt.h"
#include "game/play/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace game {

namespace {
plat::Canvas* LabelSorting(const Player* hero) {
  return hero->pointText ? hero->pointText->GetComponent<plat::Canvas>() : nullptr;
}
}  // namespace

// Comparing with lifted_ keeps Lift from running twice in a row, which would record the raised
// orders as the original ones.
void HeroDrawOrder::LateUpdate() {
  const Player* hero = GetComponent<Player>();
  const bool lift = hero != nullptr && hero->onDag;
  if (lift && !lifted_) Lift();
  if (!lift && lifted_) PutBack();
}

void HeroDrawOrder::Lift() {
  lifted_ = true;
  saved_.clear();
  for (plat::SpriteRenderer* r : gameObject()->GetComponentsInChildren<plat::SpriteRenderer>(true)) {
    saved_.emplace_back(r, r->sortingOrder);
    r->sortingOrder = std::max(r->sortingOrder, PlayArt::kHeroLiftedOrder);
  }
  if (plat::Canvas* c = LabelSorting(GetComponent<Player>())) {
    savedLabelOrder_ = c->sortingOrder;
    c->sortingOrder = std::max(c->sortingOrder, PlayArt::kHeroLiftedOrder);
  }
}

void HeroDrawOrder::PutBack() {
  lifted_ = false;
  for (auto& [r, order] : saved_)
    if (plat::SpriteRenderer* s = r.get()) s->sortingOrder = order;
  saved_.clear();
  if (plat::Canvas* c = LabelSorting(GetComponent<Player>())) c->sortingOrder = savedLabelOrder_;
}

}  // namespace game
