#pragma once
// Holds the player classification record for the run.
#include <memory>

#include "game/services/PlayerClassifyData.h"
#include "platform/engine/SingleInstance.h"

namespace game {

class PlayerClassifyController : public plat::SingleInstance<PlayerClassifyController> {
 public:
  static inline PlayerClassifyController* Instance = nullptr;

  // Null until the record has been read.
  std::shared_ptr<PlayerClassifyData> playerClassifyData;

  void Awake() override;
};

}  // namespace game
