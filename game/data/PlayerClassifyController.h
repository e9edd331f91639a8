#pragma once
// Holds the player classification record for the run, read once from remote configuration one
// second after the controller starts.
#include <memory>
#include <string>

#include "game/data/PlayerClassifyData.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SingleInstance.h"

namespace game {

class PlayerClassifyController : public plat::SingleInstance<PlayerClassifyController> {
 public:
  static inline PlayerClassifyController* Instance = nullptr;
  static constexpr float LOAD_DELAY = 1.0f;

  // Null until the record has been read.
  std::shared_ptr<PlayerClassifyData> playerClassifyData;

  // Reads the record text of the cloud bridge. A text that is not a valid record falls back to
  // the shipped resource, and that failing, to the defaults (which allow no interstitial).
  void LoadData();
  // First entry named exactly adsName; null when none (or no record yet).
  const AdsFullCondition* GetAdsFullConditionByAdsName(const std::string& adsName) const;
  const AdsRewardCondition* GetAdsRewardConditionByAdsName(const std::string& adsName) const;
  int GetPlayerClassifyLevel() const { return 0; }
  int GetPlayerType() const { return 1; }

  void Awake() override;
  void OnEnable() override;

 private:
  plat::Routine LoadAfterDelay();
  bool started_ = false;
};

}  // namespace game
