#pragma once
// Shipped resources under resources/. Root: SetRoot() (--resources), else env
// SPIRE_RESOURCES_DIR, else <prefix>/share/spire-siege of an installed program, else the
// build's resources folder. SetRoot({}) goes back to these.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();
  // "Level_Config" -> text/Level_Config.json (then .txt); a name with an extension is taken as is.
  // A leading UTF-8 byte-order mark is dropped. nullopt when missing.
  static std::optional<std::string> LoadText(const std::string& name);
  // Any file by path relative to Root() ("images/hero.png"). nullopt when missing.
  static std::optional<std::vector<std::byte>> LoadBytes(const std::string& relativePath);
  static std::filesystem::path PathOf(const std::string& relativePath);  // Root() / relativePath
  // <prefix>/share/spire-siege for <prefix>/bin/<program>, when it holds the resources.
  static std::optional<std::filesystem::path> InstalledRootOf(const std::filesystem::path& executable);
};

}  // namespace plat
