/*
 * Chooses one sprite from the first three list entries, once per component; a later level change
 * on the same component does not alter it.
 */
#pragma once
// Picks the gameplay background by level: the backgrounds rotate every level.
#include <string>
#include <vector>

#include "game/data/DataController.h"
#include "platform/engine/Component.h"
#include "platform/render/Image.h"

namespace game {

class BackGroundManager : public plat::Component {
 public:
  std::vector<std::string> listBackgrounds;  // at least 3
  plat::Image* imageBackground = nullptr;

  void OnEnable() override {
    if (started_) return;
    started_ = true;
    if (imageBackground == nullptr || listBackgrounds.empty() || DataController::Instance == nullptr) return;
    const int n = static_cast<int>(listBackgrounds.size() < 3 ? listBackgrounds.size() : 3);
    const int level = DataController::Instance->currentLevel;
    // The second modulo keeps the index in range for negative levels too: with n = 3, level 7
    // gives 1, and level -1 gives -1 + 3 = 2.
    imageBackground->sprite = listBackgrounds[static_cast<size_t>(((level % n) + n) % n)];
  }

 private:
  bool started_ = false;
};

}  // namespace game
