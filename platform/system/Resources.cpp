/*
 * Finds the resource folder and reads files below it whole into memory. The root is looked up
 * again for every load, so a new override takes effect at once. A file that is missing or cannot
 * be opened comes back as nullopt, not as an exception.
 */
#include "platform/system/Resources.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#ifndef SPIRE_RESOURCES_DIR_DEFAULT
#define SPIRE_RESOURCES_DIR_DEFAULT "resources"
#endif

namespace fs = std::filesystem;

namespace plat {
namespace {

std::mutex rootMutex;
std::optional<fs::path> rootOverride;

std::optional<std::string> ReadFile(const fs::path& p) {
  std::error_code ec;
  // Checked first because opening a directory as a stream can succeed on Linux.
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

}  // namespace

std::optional<fs::path> Resources::InstalledRootOf(const fs::path& executable) {
  std::error_code ec;
  // "/opt/bin/game" gives "/opt/share/spire-siege", which counts only if it has a "text" folder.
  fs::path root = executable.parent_path().parent_path() / "share" / "spire-siege";
  if (fs::is_directory(root / "text", ec)) return root;
  return std::nullopt;
}

void Resources::SetRoot(fs::path root) {
  std::lock_guard lock(rootMutex);
  if (root.empty()) rootOverride.reset();  // back to the defaults
  else rootOverride = std::move(root);
}

fs::path Resources::Root() {
  {
    std::lock_guard lock(rootMutex);
    if (rootOverride) return *rootOverride;
  }
  // An empty variable counts as unset.
  if (const char* env = std::getenv("SPIRE_RESOURCES_DIR"); env && *env) return fs::path(env);
  // Worked out once per process. Where the link cannot be read, the result is empty and the
  // build's default applies.
  static const std::optional<fs::path> installed = [] {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::nullopt : InstalledRootOf(exe);
  }();
  if (installed) return *installed;
  return fs::path(SPIRE_RESOURCES_DIR_DEFAULT);
}

fs::path Resources::PathOf(const std::string& relativePath) { return Root() / relativePath; }

std::optional<std::string> Resources::LoadText(const std::string& name) {
  fs::path dir = Root() / "text";
  std::optional<std::string> text;
  // "notes.v2" has the extension ".v2", so it is tried as it stands and then as "notes.v2.json"
  // and "notes.v2.txt".
  if (fs::path(name).has_extension()) text = ReadFile(dir / name);
  if (!text) text = ReadFile(dir / (name + ".json"));
  if (!text) text = ReadFile(dir / (name + ".txt"));
  if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return text;
}

// Hands the bytes on unchanged, a byte-order mark included. An empty file gives an empty vector,
// not nullopt.
std::optional<std::vector<std::byte>> Resources::LoadBytes(const std::string& relativePath) {
  auto data = ReadFile(PathOf(relativePath));
  if (!data) return std::nullopt;
  std::vector<std::byte> out(data->size());
  std::memcpy(out.data(), data->data(), data->size());
  return out;
}

}  // namespace plat
