#pragma once
// The app's persistent data folder. Paths given here are full paths
// (callers join PersistentDataPath() + name).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class DataFolder {
 public:
  // Root: SetRoot() (the app passes --data-dir), else env SPIRE_SIEGE_DATA_DIR, else
  // $XDG_DATA_HOME/spire-siege, else ~/.local/share/spire-siege. SetRoot({}) goes back to these.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();
  static std::string PersistentDataPath();  // Root() as text with a trailing "/"

  static std::string ReadAllText(const std::string& path);  // throws std::runtime_error when missing/unreadable
  static std::vector<std::byte> ReadAllBytes(const std::string& path);  // same
  // Atomic: temp file in the same folder + fsync + rename; creates parent dirs.
  // Throws std::runtime_error on failure (the old file is then untouched).
  static void WriteAllText(const std::string& path, std::string_view text);
  static void WriteAllBytes(const std::string& path, std::span<const std::byte> bytes);
  // Deletes the temporaries of `path` ("<path>.tmp-<pid>-<n>") that a write killed before its
  // rename left behind: those of a process that no longer runs, and any older than a minute
  // (no write takes that long, and a pid may have been reused). Owners call it when they load.
  static void RemoveStaleTemporaries(const std::string& path);
  static bool Exists(const std::string& path);           // a regular file
  static bool DirectoryExists(const std::string& path);
  static void CreateDirectory(const std::string& path);  // with parents; existing is fine
  static void Delete(const std::string& path);           // a file or an empty folder; missing is no error
  static bool Move(const std::string& from, const std::string& to);  // replaces `to`; false on failure
  static std::vector<std::string> List(const std::string& dir);      // file names (sorted); missing dir -> {}
  // Called after each completed write, move or delete (the browser's front end flushes the
  // folder to IndexedDB then); nullptr removes it.
  static void SetWriteListener(std::function<void()> listener);
};

}  // namespace plat
