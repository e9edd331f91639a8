#include "platform/standins/StandinSettings.h"

#include <algorithm>

#include "platform/engine/MainThread.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Random.h"
#include "platform/system/Settings.h"

namespace plat {

namespace {

double Number(const std::string& key, double def) {
  const auto text = Settings::Get(key);
  if (!text) return def;
  try {
    size_t used = 0;
    const double v = std::stod(*text, &used);
    return used == text->size() ? v : def;
  } catch (const std::exception&) {
    return def;
  }
}

}  // namespace

void StandinSettings::LoadFile(const std::filesystem::path& jsonFile) {
  const json::Value root = json::Parse(DataFolder::ReadAllText(jsonFile.string()));
  if (!root.is_object()) throw JsonError("stand-in settings: expected an object");
  for (const auto& [key, value] : root.items()) {
    if (Settings::Get(key)) continue;
    Settings::Set(key, value.is_string() ? value.get<std::string>() : value.dump());
  }
}

StandinSettings::Fill StandinSettings::AdsFill() {
  const std::string mode = Settings::GetOr("ads-fill", "always");
  if (mode == "never") return Fill::Never;
  if (mode == "rate") return Fill::Rate;
  return Fill::Always;
}

double StandinSettings::AdsFillRate() { return std::clamp(Number("ads-fill-rate", 0.5), 0.0, 1.0); }
double StandinSettings::AdsLatency() { return std::max(0.0, Number("ads-latency", 0.5)); }
bool StandinSettings::AdsFailDisplay() { return Settings::GetBool("ads-fail-display"); }
double StandinSettings::AdsShowSeconds() { return std::max(0.0, Number("ads-show-seconds", 1.0)); }
bool StandinSettings::AdsCloseEarly() { return Settings::GetBool("ads-close-early"); }

bool StandinSettings::DrawFill() {
  switch (AdsFill()) {
    case Fill::Always: return true;
    case Fill::Never: return false;
    case Fill::Rate: return Random::Value() < AdsFillRate();
  }
  return true;
}

void StandinSettings::Deliver(double seconds, std::function<void()> job) {
  if (seconds <= 0) {
    MainThread::Post(std::move(job));
  } else {
    MainThread::PostAfter(seconds, std::move(job));
  }
}

}  // namespace plat
