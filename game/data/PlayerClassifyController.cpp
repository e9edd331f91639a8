/*
 * Loads the player classification record once, a set delay after the component is first enabled,
 * and answers lookups of ad conditions by name. The text comes from the remote bridge when it
 * exists, then from the shipped resource, and defaults stand in if neither parses. Until the load
 * has run, playerClassifyData may be null and lookups return null.
 */
#include "game/data/PlayerClassifyController.h"

#include "game/data/RemoteTableSource.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"

namespace game {

namespace {
constexpr const char* kKey = "Player_Classify_Data";
}

void PlayerClassifyController::Awake() { ClaimInstance(true); }

void PlayerClassifyController::OnEnable() {
  // Enabling the component again must not start a second load.
  if (started_) return;
  started_ = true;
  StartCoroutine(LoadAfterDelay());
}

plat::Routine PlayerClassifyController::LoadAfterDelay() {
  co_await plat::Wait(LOAD_DELAY);
  LoadData();
}

void PlayerClassifyController::LoadData() {
  const std::string text = RemoteTableSource::Instance ? RemoteTableSource::Instance->GetPlayerClassifyData()
                                                         : plat::Resources::LoadText(kKey).value_or("");
  try {
    playerClassifyData = std::make_shared<PlayerClassifyData>(plat::json::FromJson<PlayerClassifyData>(text));
    return;
  } catch (const std::exception& e) {
    plat::Log::Error(std::string("Player_Classify_Data is not a valid record: ") + e.what());
  }
  // Reached just when the first text failed to parse. Missing shipped text becomes an empty string
  // and is left for the parser to judge.
  try {
    playerClassifyData = std::make_shared<PlayerClassifyData>(
        plat::json::FromJson<PlayerClassifyData>(plat::Resources::LoadText(kKey).value_or("")));
    plat::Log::Warning("Player_Classify_Data: using the shipped record");
  } catch (const std::exception& e) {
    plat::Log::Error(std::string("Player_Classify_Data: shipped record unreadable, using defaults: ") + e.what());
    playerClassifyData = std::make_shared<PlayerClassifyData>();
  }
}

const AdsFullCondition* PlayerClassifyController::GetAdsFullConditionByAdsName(const std::string& adsName) const {
  if (!playerClassifyData) return nullptr;
  for (const auto& c : playerClassifyData->adsFullConditions) {
    // The first match wins. The pointer refers into the current record, so it must not be kept
    // once playerClassifyData is replaced.
    if (c.adsName == adsName) return &c;
  }
  return nullptr;
}

const AdsRewardCondition* PlayerClassifyController::GetAdsRewardConditionByAdsName(const std::string& adsName) const {
  if (!playerClassifyData) return nullptr;
  for (const auto& c : playerClassifyData->adsRewardConditions) {
    if (c.adsName == adsName) return &c;
  }
  return nullptr;
}

}  // namespace game
