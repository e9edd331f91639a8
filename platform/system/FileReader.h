#pragma once
// Reads a whole file that the user names (option and settings files) with a size cap, so a
// huge file or a device such as /dev/zero ends in an error instead of eating the memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace plat {

class FileReader {
 public:
  // Far above any table the game ships (the level table is about 0.5 MiB).
  static constexpr std::size_t kDefaultLimit = std::size_t(16) << 20;

  // The file's bytes. Throws std::runtime_error, naming the path and the reason, when the
  // file cannot be opened or read, is a folder, or holds more than `limit` bytes.
  static std::string ReadCapped(const std::filesystem::path& path, std::size_t limit = kDefaultLimit);
};

}  // namespace plat
