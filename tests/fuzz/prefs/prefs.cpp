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

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::Log::SetConsole(false);
  // In memory when possible: the files are rewritten on every run.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "spire-fuzz-prefs-XXXXXX").string();
  workDir = mkdtemp(pattern.data());
  plat::DataFolder::SetRoot(workDir);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(workDir, ec);
  });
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
  Check(Read(workDir / "data.dat") == kRecord);
  Check(plat::Prefs::HasKey("first_open_game"));
  plat::Engine::Get().Reset();

  plat::Prefs::SetString("fuzz_probe", "kept");
  plat::Prefs::Save();
  plat::Prefs::Reload();
  Check(plat::Prefs::GetString("fuzz_probe") == "kept");
  return 0;
}
