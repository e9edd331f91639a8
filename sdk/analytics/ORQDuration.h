/*
 * Keeps for each key a stored number of seconds and the clock reading from which more are
 * counting; a duration is their sum. Start opens a key, GetDuration reads it and RemoveKey drops
 * it. Saving folds the running part into the stored part and clears the readings, while loading or
 * resuming sets new ones, so the time between is not counted. The maps and key list are shared
 * without a lock, so calls must not overlap across threads.
 */
#pragma once
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/analytics/DurationFile.h"

namespace orq {

// Durations on the game clock, kept across pauses and restarts in a small
// JSON file of the data folder; handed out in whole seconds.
template <class TKey>
class ORQDuration {
  // KeyFromText and KeyToText handle just these two key types.
  static_assert(std::is_same_v<TKey, int32_t> || std::is_same_v<TKey, std::string>);

 public:
  ORQDuration(const std::string& fileName, ORQDurationMode m)
      : dataPath(plat::DataFolder::PersistentDataPath() + fileName), mode(m) {}
  virtual ~ORQDuration() = default;

  std::string dataPath;
  // Seconds collected up to the last save or load; the running part is not included.
  std::map<TKey, float> duration;
  // Start order, which is also the order of entries in the file.
  std::vector<TKey> keys;
  std::map<TKey, double> dictStartTime;  // game clock in double: floats lose seconds after a few hours
  ORQDurationMode mode;

  virtual void OnLoadGame() { LoadDataFromFile(); }

  // Members that do not parse are skipped with one log line; the valid ones still load.
  virtual void LoadDataFromFile() {
    try {
      plat::DataFolder::RemoveStaleTemporaries(dataPath);
      if (!plat::DataFolder::Exists(dataPath)) return;
      std::string text = plat::DataFolder::ReadAllText(dataPath);
      if (text.empty()) return;
      DurationFile::Parsed parsed = DurationFile::Parse(text);
      std::map<TKey, float> loaded;
      std::vector<TKey> order;
      for (const auto& [name, seconds] : parsed.entries) {
        std::optional<TKey> key = KeyFromText(name);
        if (!key) {
          parsed.skipped.push_back("bad level key '" + name + "'");
          continue;
        }
        // Different texts can give one key: "7" and "07" are both level 7. The last value wins and
        // the first position stays, so keys holds no duplicates.
        if (!loaded.count(*key)) order.push_back(*key);
        loaded[*key] = seconds;
      }
      if (!parsed.skipped.empty()) {
        plat::Log::Error("ORQDuration GetDataFromFile: skipped " + std::to_string(parsed.skipped.size()) +
                         " entries of " + dataPath + " (first: " + parsed.skipped.front() + ")");
      }
      // Replaced only after the whole file is parsed, so an exception before this point leaves the
      // current entries as they were.
      duration = std::move(loaded);
      keys = std::move(order);
      InitStartTime();
    } catch (const std::exception& e) {
      plat::Log::Error(std::string("ORQDuration GetDataFromFile: ") + e.what());
    }
  }

  virtual void InitStartTime() {
    const double now = Now();
    for (const auto& key : keys) dictStartTime[key] = now;
  }

  virtual void ClearAll() {
    duration.clear();
    keys.clear();
    dictStartTime.clear();
  }

  virtual void Start(const TKey& key) {
    // Must come before the new entry is made, or it would be wiped too.
    if (mode == ORQDurationMode::SingleKey) ClearAll();
    duration[key] = 0;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    dictStartTime[key] = Now();
  }

  virtual int32_t GetDuration(const TKey& key) {
    try {
      auto it = duration.find(key);
      if (it == duration.end()) return 0;
      auto st = dictStartTime.find(key);
      // No start time means the key is stopped, as after a save, and the stored seconds stand
      // alone.
      float running = st == dictStartTime.end() ? 0.0f : static_cast<float>(Now() - st->second);
      float total = running + it->second;
      if (!std::isfinite(total)) return 0;
      // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
      const float rounded = std::nearbyint(total);  // halves to even
      // Clamped to int32: converting a float beyond it would be undefined.
      if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
      if (rounded < -2147483648.0f) return std::numeric_limits<int32_t>::min();
      return static_cast<int32_t>(rounded);
    } catch (...) {
      return 0;
    }
  }

  virtual void RemoveKey(const TKey& key) {
    std::erase(keys, key);
    duration.erase(key);
    dictStartTime.erase(key);
  }

  virtual void SaveData() {
    try {
      DurationFile::Entries entries;
      for (const auto& key : keys)
        if (auto it = duration.find(key); it != duration.end()) entries.emplace_back(KeyToText(key), it->second);
      // Entries set in duration without a place in keys are still saved, after the ordered ones.
      for (const auto& [key, seconds] : duration)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) entries.emplace_back(KeyToText(key), seconds);
      plat::DataFolder::WriteAllText(dataPath, DurationFile::Write(entries));
    } catch (...) {
      // Silent by design: the in-memory values stay right for this run.
    }
  }

  virtual void SaveAllData() {
    // Stores whole seconds: a key started at clock 100 and saved at 130.4 keeps 30. With the start
    // times then cleared, a quit after a pause saves 30 again and counts nothing twice.
    for (const auto& key : keys) duration[key] = static_cast<float>(GetDuration(key));
    dictStartTime.clear();
    SaveData();
  }

  virtual void OnPause(bool pause) {
    if (pause) SaveAllData();
    else InitStartTime();
  }

  virtual void OnQuit() { SaveAllData(); }

 protected:
  static double Now() { return plat::Time::time(); }

  // Nothing when the text is not a key (level keys are int32 in decimal).
  static std::optional<TKey> KeyFromText(const std::string& text) {
    if constexpr (std::is_same_v<TKey, std::string>) {
      return text;
    } else {
      int32_t v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      // The whole text must be used up: "12a" stops early and is refused, as is a number too large
      // for int32.
      if (ec != std::errc{} || p != text.data() + text.size() || text.empty()) return std::nullopt;
      return v;
    }
  }

  static std::string KeyToText(const TKey& key) {
    if constexpr (std::is_same_v<TKey, std::string>) return key;
    else return std::to_string(key);
  }
};

}  // namespace orq
