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

namespace fs = std::filesystem;

namespace {

fs::path workDir;
game::DataController* controller = nullptr;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::Log::SetConsole(false);
  // In memory when possible: the files are rewritten on every run.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "spire-fuzz-record-XXXXXX").string();
  workDir = mkdtemp(pattern.data());
  plat::DataFolder::SetRoot(workDir);
  plat::Prefs::SetInt("first_open_game", 1);
  controller = plat::GameObject::Create("GameSystems")->AddComponent<game::DataController>();
  controller->LoadDataConfig();  // the shipped skin table the record is checked against
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(workDir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(controller->dataPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  controller->LoadLocalData();
  const game::GameData& record = controller->gameData;
  Check(record.maxLevelUnlock >= 1);
  Check(record.coin >= 0);
  Check(controller->HasSkin(0));
  Check(controller->HasSkin(record.currentSkin));
  for (int id : record.skinList) Check(controller->GetSkinById(id) != nullptr);

  const std::string saved = plat::json::ToJson(record);
  controller->SaveData();
  controller->LoadLocalData();
  Check(plat::json::ToJson(controller->gameData) == saved);
  return 0;
}
