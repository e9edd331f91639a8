// The level tables through the data controller's loader: the input is the text of
// "Level_Config", optionally followed by "\n---\n" and the text of "LevelRandomConfig".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "game/data/DataController.h"
#include "game/data/LevelTableReader.h"
#include "platform/engine/GameObject.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Resources.h"
#include "tests/fuzz/FuzzWorkDir.h"

namespace fs = std::filesystem;

namespace {

fs::path workDir;
game::DataController* controller = nullptr;

void Write(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The fast table reader answers only what the general one answers too.
void CompareReaders(std::string_view text) {
  const auto fast = game::ReadLevelTable(text);
  if (!fast) return;
  std::string general;
  try {
    general = plat::json::ToJson(plat::json::FromJson<game::LevelConfig>(text));
  } catch (const std::exception&) {
    std::abort();  // the fast reader took a text the general one refuses
  }
  if (plat::json::ToJson(*fast) != general) std::abort();
}

// Every level a screen could ask for: the table's own, the cycle beyond 200, and the edges.
void Walk(const game::DataController& dc) {
  size_t touched = 0;
  auto visit = [&](int level) {
    auto data = dc.GetDataByLevel(level);
    if (!data) return;
    for (const auto& tower : data->listTower)
      for (const auto& block : tower.listBlock) touched += block.data.size() + block.typeBlock;
  };
  for (const auto& data : dc.levelConfig->listLevelData) visit(data.level);
  const int cycle = static_cast<int>(std::min<size_t>(dc.levelRandom->config.size(), 64));
  for (int level = 199; level <= 202 + cycle; ++level) visit(level);
  for (int level : {0, -1, INT32_MIN, INT32_MAX}) visit(level);
  if (touched == SIZE_MAX) std::abort();  // keeps the walk from being optimised away
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::Log::SetConsole(false);
  const fs::path shipped = plat::Resources::Root() / "text";
  workDir = fuzz::WorkDir("level");
  fs::create_directories(workDir / "res/text");
  for (const char* name : {"SkinConfig.json", "LoginDailyConfig.json"}) {
    std::error_code ec;
    fs::copy_file(shipped / name, workDir / "res/text" / name, ec);
  }
  plat::Resources::SetRoot(workDir / "res");
  plat::DataFolder::SetRoot(workDir / "data");
  plat::Prefs::SetInt("first_open_game", 1);
  controller = plat::GameObject::Create("GameSystems")->AddComponent<game::DataController>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find("\n---\n");
  const fs::path text = workDir / "res/text";
  CompareReaders(input.substr(0, cut));
  Write(text / "Level_Config.json", input.substr(0, cut));
  if (cut == std::string_view::npos) fs::remove(text / "LevelRandomConfig.json");
  else Write(text / "LevelRandomConfig.json", input.substr(cut + 5));
  // Fresh tables each run: an unreadable text keeps the previous one.
  controller->levelConfig = std::make_shared<game::LevelConfig>();
  controller->levelRandom = std::make_shared<game::LevelRandom>();
  controller->LoadDataConfig();
  Walk(*controller);
  return 0;
}
