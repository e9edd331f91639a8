#pragma once
// Command-line and settings-file values shared by the layers (key -> text). Thread-safe.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class Settings {
 public:
  static void Set(const std::string& key, const std::string& value);
  static std::optional<std::string> Get(const std::string& key);
  static std::string GetOr(const std::string& key, const std::string& def);
  static bool GetBool(const std::string& key, bool def = false);  // "1", "true", "yes", "on"
  static int GetInt(const std::string& key, int def = 0);         // def when not a number
  // Flat {"key": value} object; numbers and booleans are stored as their JSON text.
  // Throws std::runtime_error when unreadable, plat::JsonError when not a flat object.
  static void LoadFile(const std::filesystem::path& jsonFile);
  // "--key=value", "--key value", "--flag" (-> "true"); returns the other (positional) arguments.
  static std::vector<std::string> ParseCommandLine(int argc, const char* const* argv);
  static void Clear();
};

}  // namespace plat
