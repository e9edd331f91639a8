// The preferences: the input is the text of "prefs.json", loaded as at start-up. The data
// controller then starts on it next to a good player record, which must survive whatever the
// preferences hold; a value set afterwards must save and load back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/data/DataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "tests/fuzz/FuzzWorkDir.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecord =
    R"({"SaveTime":0.0,"maxLevelUnlock":9,"currentSkin":0,"coin":250,"isSound":true,"isMusic":true,"currentLanguage":"English","skinList":[0,0]})";

fs::path workDir;

void Write(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::Log::SetConsole(false);
  workDir = fuzz::WorkDir("prefs");
  plat::DataFolder::SetRoot(workDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  fs::remove_all(workDir, ec);
  fs::create_directories(workDir);
  Write(workDir / "prefs.json", input);
  Write(workDir / "data.dat", kRecord);
  plat::Prefs::Reload();

  // The keys the game reads at start-up, in each kind.
  for (const char* key : {"first_open_game", "max_level_unlock", "init_consent", "done_tutorial_skin"}) {
    plat::Prefs::GetInt(key, 1);
    plat::Prefs::GetFloat(key, 1);
    plat::Prefs::GetString(key, "");
  }
  plat::GameObject::Create("GameSystems")->AddComponent<game::DataController>();
  fuzz::Check(Read(workDir / "data.dat") == kRecord);
  fuzz::Check(plat::Prefs::HasKey("first_open_game"));
  plat::Engine::Get().Reset();

  plat::Prefs::SetString("fuzz_probe", "kept");
  plat::Prefs::Save();
  plat::Prefs::Reload();
  fuzz::Check(plat::Prefs::GetString("fuzz_probe") == "kept");
  return 0;
}
