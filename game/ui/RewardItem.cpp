/*
 * Loads the icon named by the reward's id and, once it arrives, shows it with the quantity; if
 * loading fails, the icon stays transparent.
 */
#include "game/ui/RewardItem.h"

#include <cstdlib>

#include "game/ui/ContentLoader.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/system/Log.h"

namespace game {

std::string RewardItem::FormatQuantity(int quantity) {
  // Widened first, as the smallest int has no positive counterpart in int.
  const std::string digits = std::to_string(std::llabs(static_cast<long long>(quantity)));
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A dot goes in wherever a multiple of three digits remains: 1234567 has 6 left at i = 1 and 3
    // at i = 4, giving 1.234.567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return quantity < 0 ? "-" + out : out;
}

void RewardItem::Display() {
  if (rewardIcon != nullptr) rewardIcon->color = {1, 1, 1, 0};
  plat::Ref<RewardItem> self(this);
  ContentLoader::LoadSprite("RewardIcon/" + reward.id + ".png", [self](bool ok, const std::string& sprite) {
    RewardItem* s = self.get();
    if (s == nullptr) return;
    if (!ok) {
      plat::Log::Info("Asset not exits");
      return;
    }
    if (s->rewardIcon != nullptr) {
      s->rewardIcon->sprite = sprite;
      s->rewardIcon->SetNativeSize();
      s->rewardIcon->color = {1, 1, 1, 1};
    }
    if (s->quantity != nullptr) s->quantity->text = "x" + FormatQuantity(s->reward.quantity);
  });
}

}  // namespace game
