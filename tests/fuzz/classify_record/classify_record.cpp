// The player-classification record: the input is the text of "Player_Classify_Data", read by
// the classification holder as at start-up (no cloud bridge: the shipped text), then queried
// the way the ads manager does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"
#include "tests/fuzz/FuzzWorkDir.h"
#include "game/data/PlayerClassifyController.h"

namespace fs = std::filesystem;

namespace {

fs::path workDir;
game::PlayerClassifyController* controller = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::Log::SetConsole(false);
  workDir = fuzz::WorkDir("classify");
  fs::create_directories(workDir / "text");
  plat::Resources::SetRoot(workDir);
  controller = plat::GameObject::Create("Classify")->AddComponent<game::PlayerClassifyController>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(workDir / "text/Player_Classify_Data.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  controller->playerClassifyData.reset();
  controller->LoadData();
  if (!controller->playerClassifyData) std::abort();  // every text leaves a record
  for (const auto& c : controller->playerClassifyData->adsFullConditions) {
    if (controller->GetAdsFullConditionByAdsName(c.adsName) == nullptr) std::abort();
  }
  for (const auto& c : controller->playerClassifyData->adsRewardConditions) {
    if (controller->GetAdsRewardConditionByAdsName(c.adsName) == nullptr) std::abort();
  }
  controller->GetAdsFullConditionByAdsName("win_to_next");
  controller->GetAdsRewardConditionByAdsName("skip_lv");
  return 0;
}
