/*
 * Moves configuration values through three stages: the server's values are read by a fetch, held
 * as fetched, then made active by an activation that also writes them to disk. Lookups see only
 * the active stage, which is filled from that file on first use if nothing was activated in this
 * run. Answers arrive through delayed jobs, so activate from the fetch's callback or later.
 */
#include "platform/standins/RemoteConfig.h"

#include "platform/standins/StandinSettings.h"
#include "platform/system/DataFolder.h"
#include "platform/system/FileReader.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"
#include "platform/system/Settings.h"

namespace plat {

namespace {
constexpr double kLatency = 0.3;

std::map<std::string, std::string> ReadValues(const std::string& text) {
  const json::Value root = json::Parse(text);
  if (!root.is_object()) throw JsonError("remote config values: expected an object");
  std::map<std::string, std::string> values;
  // Values that are not strings are kept as their JSON text, so 3 becomes "3" and true becomes
  // "true".
  for (const auto& [key, v] : root.items()) values[key] = v.is_string() ? v.get<std::string>() : json::Dump(v);
  return values;
}
}  // namespace

RemoteConfig& RemoteConfig::Get() {
  static RemoteConfig config;
  return config;
}

// The assignment also replaces the token, so pending answers are dropped and their callbacks are
// not called. The file on disk stays, and the next GetValue reads it again.
void RemoteConfig::Reset() { *this = RemoteConfig(); }

std::string RemoteConfig::ActivatedPath() {
  return DataFolder::PersistentDataPath() + "standins/remote_config_active.json";
}

std::map<std::string, std::string> RemoteConfig::ReadServerValues() const {
  // Values set by a test win over the configured file, which wins over the shipped resource.
  if (server_) return *server_;
  if (auto file = Settings::Get("remote-config-file")) return ReadValues(FileReader::ReadCapped(*file));
  auto text = Resources::LoadText("remote_config_values");
  if (!text) throw std::runtime_error("no remote config values file");
  return ReadValues(*text);
}

void RemoteConfig::FetchAsync(double, std::function<void(bool, std::string)> done) {
  ++fetches_;
  bool faulted = false;
  std::string error;
  std::map<std::string, std::string> values;
  if (Settings::GetOr("remote-config-fetch", "ok") == "fail") {
    faulted = true;
    error = "fetch refused by the stand-in";
  } else {
    try {
      // Read at the time of the call, so a change to the source during the delay is not seen by
      // this fetch.
      values = ReadServerValues();
    } catch (const std::exception& e) {
      faulted = true;
      error = e.what();
    }
  }
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(kLatency, [this, alive, done = std::move(done), faulted, error, values] {
    if (alive.expired()) return;
    // A faulted fetch leaves earlier fetched values in place, still ready to activate.
    if (!faulted) fetched_ = values;
    if (done) done(faulted, error);
  });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(0, [this, alive, done = std::move(done)] {
    if (alive.expired()) return;
    // Checked when the job runs. Without a fetch since the last activation it reports false and
    // the active values stay.
    const bool activated = fetched_.has_value();
    if (activated) {
      active_ = std::move(*fetched_);
      // Moving from the optional leaves it engaged, so without this a second activation would
      // install an emptied map.
      fetched_.reset();
      json::Value root = json::Value::object();
      for (const auto& [k, v] : *active_) root[k] = v;
      try {
        // A failed write costs only the next run its values; this run already has them in memory.
        DataFolder::WriteAllText(ActivatedPath(), json::Dump(root));
      } catch (const std::exception& e) {
        Log::Warning(std::string("remote config stand-in: could not keep the values: ") + e.what());
      }
    }
    if (done) done(activated);
  });
}

void RemoteConfig::LoadActivated() {
  if (active_) return;
  // Engaged before the file is tried, so a missing or unreadable file yields an empty map and is
  // not tried again on each lookup.
  active_.emplace();
  if (!DataFolder::Exists(ActivatedPath())) return;
  try {
    active_ = ReadValues(DataFolder::ReadAllText(ActivatedPath()));
  } catch (const std::exception& e) {
    Log::Warning(std::string("remote config stand-in: kept values unreadable: ") + e.what());
  }
}

std::string RemoteConfig::GetValue(const std::string& key) {
  LoadActivated();
  auto it = active_->find(key);
  return it == active_->end() ? std::string() : it->second;
}

}  // namespace plat
