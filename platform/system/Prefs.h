#pragma once
// Stored key/value preferences: one JSON file "prefs.json" in the data folder
// ({"key": 5, "ratio": 1.5, "name": "text"}; ints and floats keep their kind).
// Loaded on first use (and again after DataFolder::SetRoot changes the folder); written
// atomically (temp file + fsync + rename) by Save() and by FlushIfDirty(), which the app calls
// at the end of every frame and at shutdown. A corrupt file is moved aside
// ("prefs.json.corrupt") with a warning and the prefs start empty. Loading also deletes the
// temporaries a killed write left behind.
// Getting a key of another kind returns the default. Thread-safe, but meant for the main thread.
#include <string>

namespace plat {

class Prefs {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static void SetInt(const std::string& key, int v);
  static float GetFloat(const std::string& key, float def = 0);
  static void SetFloat(const std::string& key, float v);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& v);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();          // writes now; a write failure is logged and retried by the next flush
  static void FlushIfDirty();  // Save() if anything changed since the last write
  static bool IsDirty();
  static void Reload();        // tests: forget the in-memory values and read the file again
  static std::string FilePath();  // "prefs.json" of the current data folder
};

}  // namespace plat
