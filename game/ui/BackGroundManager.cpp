/*
 * Picks the background sprite from the current level on the first enable, and leaves the image
 * alone if the image, the list or the data controller is missing.
 */
#include "game/ui/BackGroundManager.h"

#include "game/data/DataController.h"
#include "platform/render/Image.h"

namespace game {

void BackGroundManager::OnEnable() {
  if (started_) return;
  started_ = true;
  if (imageBackground == nullptr || listBackgrounds.empty() || DataController::Instance == nullptr) return;
  const int n = static_cast<int>(listBackgrounds.size() < 3 ? listBackgrounds.size() : 3);
  const int level = DataController::Instance->currentLevel;
  imageBackground->sprite = listBackgrounds[static_cast<size_t>(((level % n) + n) % n)];
}

}  // namespace game
