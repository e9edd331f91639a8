/*
 * Keeps int, float and text preferences in a map behind one mutex and stores them as a JSON file.
 * Getters and setters go through With, which locks the store, loads the file on first use or after
 * a folder change, and then runs the operation. Setters change only memory and mark the store
 * dirty; saving and flushing write the file. Log lines raised under the lock are collected and
 * written after its release, so a log listener may itself use the prefs.
 */
#include "platform/system/Prefs.h"

#include <filesystem>

#include <limits>
#include <map>
#include <mutex>
#include <variant>
#include <vector>

#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"

namespace plat {
namespace {

using PrefValue = std::variant<int, float, std::string>;

struct Store {
  std::mutex mutex;
  bool loaded = false;
  std::string path;  // file the values belong to
  std::map<std::string, PrefValue> values;
  // Set by changes, cleared by a successful write or by a load.
  bool dirty = false;
  // Limits a run of failed writes to one log line; a flush at every frame would otherwise repeat
  // it.
  bool lastWriteFailed = false;
  std::vector<std::pair<LogLevel, std::string>> pendingLogs;  // written after the lock is released
};

Store& TheStore() {
  static Store* s = new Store();
  return *s;
}

// Worked out anew on every call, which is how With notices a changed data folder.
std::string CurrentPath() { return DataFolder::PersistentDataPath() + "prefs.json"; }

void Note(Store& s, LogLevel l, std::string text) { s.pendingLogs.emplace_back(l, std::move(text)); }

// Needs s.mutex held. The object is built from the map alone, so keys that loading ignored
// disappear from the file with the next write.
bool WriteLocked(Store& s) {
  json::Value j = json::Value::object();
  for (const auto& [k, v] : s.values) {
    if (auto* i = std::get_if<int>(&v)) j[k] = *i;
    else if (auto* f = std::get_if<float>(&v)) j[k] = json::FloatValue(*f);
    else j[k] = std::get<std::string>(v);
  }
  try {
    DataFolder::WriteAllText(s.path, json::Dump(j, true) + "\n");
    // The flags change only after the write has returned, so an exception leaves the store dirty.
    s.dirty = false;
    s.lastWriteFailed = false;
    return true;
  } catch (const std::exception& e) {
    if (!s.lastWriteFailed) Note(s, LogLevel::Error, std::string("Prefs: cannot save: ") + e.what());
    s.lastWriteFailed = true;  // stays dirty; the next flush tries again, quietly
    return false;
  }
}

// Needs s.mutex held and s.path set. "loaded" becomes true even when the file is missing or
// unreadable, so a failed load is not repeated on every access.
void LoadLocked(Store& s) {
  s.values.clear();
  s.dirty = false;
  s.lastWriteFailed = false;
  s.loaded = true;
  DataFolder::RemoveStaleTemporaries(s.path);
  if (!DataFolder::Exists(s.path)) return;
  std::string problem;
  try {
    json::Value j = json::Parse(DataFolder::ReadAllText(s.path));
    if (!j.is_object()) {
      problem = "not a JSON object";
    } else {
      for (const auto& [k, v] : j.items()) {
        // 5 becomes an int and 1.5 a float. 3000000000 is above the int limit of 2147483647 and
        // matches no later branch, so it is dropped with a warning, as are booleans, null and
        // nested values.
        if (v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
            v.get<long long>() <= std::numeric_limits<int>::max()) {
          s.values[k] = static_cast<int>(v.get<long long>());
        } else if (v.is_number_float()) {
          s.values[k] = static_cast<float>(v.get<double>());
        } else if (v.is_string()) {
          s.values[k] = v.get<std::string>();
        } else {
          Note(s, LogLevel::Warning, "Prefs: ignoring key '" + k + "' of kind " + v.type_name());
        }
      }
    }
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (problem.empty()) return;
  s.values.clear();
  std::string aside = s.path + ".corrupt";
  // Moving the file away keeps its content from being overwritten by the next save.
  bool moved = DataFolder::Move(s.path, aside);
  Note(s, LogLevel::Warning,
       "Prefs: " + s.path + " is unreadable (" + problem + "); " +
           (moved ? "moved to " + aside : std::string("could not move it aside")) + "; starting empty");
}

// Runs f with the store loaded for the current data folder, then writes the collected log lines.
template <class F>
auto With(F&& f) {
  // The mutex is not recursive, so f must not call a Prefs function that locks it.
  Store& s = TheStore();
  std::vector<std::pair<LogLevel, std::string>> logs;
  auto flushLogs = [&] {
    for (auto& [l, t] : logs) Log::Write(l, t);
  };
  std::unique_lock lock(s.mutex);
  std::string path = CurrentPath();
  if (!s.loaded || path != s.path) {
    // Changes belong to the old folder, unless it is gone (a test's or a benchmark's
    // folder removed after use): writing would bring it back.
    if (s.loaded && s.dirty) {
      std::error_code ec;
      if (std::filesystem::is_directory(std::filesystem::path(s.path).parent_path(), ec)) WriteLocked(s);
    }
    // Must follow the write above, because WriteLocked saves to s.path and the old values belong
    // to the old file.
    s.path = path;
    LoadLocked(s);
  }
  // A void result cannot be kept in a variable, hence two branches. Both take the log lines out
  // under the lock, unlock, and only then log.
  if constexpr (std::is_void_v<decltype(f(s))>) {
    f(s);
    logs.swap(s.pendingLogs);
    lock.unlock();
    flushLogs();
  } else {
    auto result = f(s);
    logs.swap(s.pendingLogs);
    lock.unlock();
    flushLogs();
    return result;
  }
}

template <class T>
T GetAs(const std::string& key, T def) {
  return With([&](Store& s) {
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    // The kind must match exactly: a key stored as int 5 and read as a float gives def, not 5.0.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
  });
}

void SetValue(const std::string& key, PrefValue v) {
  With([&](Store& s) {
    auto it = s.values.find(key);
    // An equal value leaves the store clean and saves a write. The comparison includes the kind,
    // so replacing int 1 with float 1.0 is a change.
    if (it != s.values.end() && it->second == v) return;
    s.values[key] = std::move(v);
    s.dirty = true;
  });
}

}  // namespace

int Prefs::GetInt(const std::string& key, int def) { return GetAs<int>(key, def); }
void Prefs::SetInt(const std::string& key, int v) { SetValue(key, v); }
float Prefs::GetFloat(const std::string& key, float def) { return GetAs<float>(key, def); }
void Prefs::SetFloat(const std::string& key, float v) { SetValue(key, v); }
std::string Prefs::GetString(const std::string& key, const std::string& def) { return GetAs<std::string>(key, def); }
void Prefs::SetString(const std::string& key, const std::string& v) { SetValue(key, v); }

bool Prefs::HasKey(const std::string& key) {
  return With([&](Store& s) { return s.values.count(key) > 0; });
}

void Prefs::DeleteKey(const std::string& key) {
  With([&](Store& s) {
    if (s.values.erase(key) > 0) s.dirty = true;
  });
}

void Prefs::DeleteAll() {
  With([&](Store& s) {
    s.values.clear();
    s.dirty = true;
  });
}

void Prefs::Save() {
  // Writes even when nothing changed, unlike FlushIfDirty.
  With([&](Store& s) { WriteLocked(s); });
}

void Prefs::FlushIfDirty() {
  With([&](Store& s) {
    if (s.dirty) WriteLocked(s);
  });
}

bool Prefs::IsDirty() {
  return With([&](Store& s) { return s.dirty; });
}

std::string Prefs::FilePath() { return CurrentPath(); }

// Bypasses With, so the file is read at the next access. With "loaded" false, With also does not
// write the dropped changes to the old path.
void Prefs::Reload() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  s.values.clear();
  s.dirty = false;
}

}  // namespace plat
