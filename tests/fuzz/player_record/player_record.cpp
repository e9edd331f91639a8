// The player record: the input is the text of "data.dat", loaded by the data controller as at
// start-up (after the shipped tables). Whatever loads must be in range and save and load again
// unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/data/DataController.h"
#include "platform/engine/GameObject.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "tests/fuzz/FuzzWorkDir.h"

namespace fs = std::filesystem;

namespace {

fs::path workDir;
game::DataController* controller = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::Log::SetConsole(false);
  workDir = fuzz::WorkDir("record");
  plat::DataFolder::SetRoot(workDir);
  plat::Prefs::SetInt("first_open_game", 1);
  controller = plat::GameObject::Create("GameSystems")->AddComponent<game::DataController>();
  controller->LoadDataConfig();  // the shipped skin table the record is checked against
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(controller->dataPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  controller->LoadLocalData();
  const game::GameData& record = controller->gameData;
  fuzz::Check(record.maxLevelUnlock >= 1);
  fuzz::Check(record.coin >= 0);
  fuzz::Check(controller->HasSkin(0));
  fuzz::Check(controller->HasSkin(record.currentSkin));
  for (int id : record.skinList) fuzz::Check(controller->GetSkinById(id) != nullptr);

  const std::string saved = plat::json::ToJson(record);
  controller->SaveData();
  controller->LoadLocalData();
  fuzz::Check(plat::json::ToJson(controller->gameData) == saved);
  return 0;
}
