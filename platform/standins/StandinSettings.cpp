#include "platform/standins/StandinSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>

#include "platform/engine/MainThread.h"
#include "platform/system/FileReader.h"
#include "platform/system/Json.h"
#include "platform/system/JsonError.h"
#include "platform/system/Random.h"
#include "platform/system/Settings.h"

namespace plat {

namespace {

// Accepts only text that is a finite number from first to last character: "0.5s" stops before the
// end, and "inf" parses but is not finite. `out` may be changed even when the result is false, so
// use it only on true.
bool ParseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return !text.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

std::string OneOf(std::initializer_list<const char*> words) {
  std::string text;
  size_t i = 0;
  for (const char* w : words) {
    // The last word is joined with "or", the ones before it with commas: "always, never or rate",
    // and for two words "ok or fail".
    text += i == 0 ? "" : i + 1 == words.size() ? " or " : ", ";
    text += w;
    ++i;
  }
  return text;
}

bool IsOneOf(const std::string& value, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return value == w; });
}

bool IsTrue(const std::string& value) {
  std::string lower = value;
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return IsOneOf(lower, {"true", "1", "yes", "on"});
}

// Stores a value that CheckValue accepted into the field of its ad key, unless that field is
// set already; false when `key` is none of the ad keys.
bool FillAdKey(StandinSettings::Ads& ads, const std::string& key, const std::string& value) {
  // Both helpers return true even when the field was set already, because the result tells whether
  // the key is an ad key, not whether it was stored.
  auto number = [&](std::optional<double>& field) {
    double d = 0;
    if (!field && ParseNumber(value, d)) field = d;
    return true;
  };
  auto flag = [&](std::optional<bool>& field) {
    if (!field) field = IsTrue(value);
    return true;
  };
  if (key == "ads-fill") {
    if (!ads.fill) ads.fill = StandinSettings::FillFromName(value);
    return true;
  }
  if (key == "ads-fill-rate") return number(ads.fillRate);
  if (key == "ads-latency") return number(ads.latency);
  if (key == "ads-fail-display") return flag(ads.failDisplay);
  if (key == "ads-show-seconds") return number(ads.showSeconds);
  if (key == "ads-close-early") return flag(ads.closeEarly);
  if (key == "ads-auto-close") return number(ads.autoClose);
  return false;
}

}  // namespace

StandinSettings::Ads& StandinSettings::ads() {
  // Built on first use, so it is ready even when called during static initialization. Callers get
  // a reference and can set fields directly, without CheckValue.
  static Ads record;
  return record;
}

void StandinSettings::Reset() { ads() = Ads{}; }

std::optional<StandinSettings::Fill> StandinSettings::FillFromName(const std::string& name) {
  if (name == "always") return Fill::Always;
  if (name == "never") return Fill::Never;
  if (name == "rate") return Fill::Rate;
  return std::nullopt;
}

const char* StandinSettings::FillName(Fill fill) {
  switch (fill) {
    case Fill::Always: return "always";
    case Fill::Never: return "never";
    case Fill::Rate: return "rate";
  }
  // Reached only by a value outside the enum; it names the same mode that AdsFill defaults to.
  return "always";
}

void StandinSettings::LoadFile(const std::filesystem::path& jsonFile) {
  const std::string where = "stand-in settings '" + jsonFile.string() + "'";
  const std::string text = FileReader::ReadCapped(jsonFile);
  json::Value root;
  try {
    root = json::Parse(text);
  } catch (const JsonError& e) {
    // Parse errors are thrown again with the file's name in front, so the message tells which file
    // was refused.
    throw JsonError(where + ": " + e.what());
  }
  if (!root.is_object()) throw JsonError(where + ": expected a JSON object");
  // Every value is checked before any is set, so a refused file changes nothing.
  std::map<std::string, std::string> loaded;
  for (const auto& [key, value] : root.items()) {
    // Arrays, objects and null have no plain text form here and refuse the whole file.
    if (!value.is_primitive() || value.is_null()) throw JsonError(where + ": \"" + key + "\" is not a plain value");
    // Strings are taken without their quotes and other values as JSON text, so 0.5 and "0.5" are
    // checked and stored alike.
    std::string v = value.is_string() ? value.get<std::string>() : value.dump();
    if (auto why = CheckValue(key, v)) throw JsonError(where + ": \"" + key + "\" " + *why);
    loaded.emplace(key, std::move(v));
  }
  for (const auto& [key, value] : loaded)
    if (!FillAdKey(ads(), key, value) && !Settings::Get(key)) Settings::Set(key, value);
}

// Returns nothing when the value is acceptable, otherwise a phrase that reads on after the key, as
// in "needs a number from 0 to 1, got "2"". Keys without a rule here pass with any value.
std::optional<std::string> StandinSettings::CheckValue(const std::string& key, const std::string& value) {
  const std::string got = ", got \"" + value + "\"";
  auto choice = [&](std::initializer_list<const char*> words) -> std::optional<std::string> {
    if (IsOneOf(value, words)) return std::nullopt;
    return "needs " + OneOf(words) + got;
  };
  double d = 0;
  if (key == "ads-fill") return choice({"always", "never", "rate"});
  if (key == "cloud-signin") return choice({"ok", "cancel", "fail"});
  if (key == "remote-config-fetch") return choice({"ok", "fail"});
  if (key == "ads-fail-display" || key == "ads-close-early" || key == "ads-native-icon") {
    // As Settings::GetBool reads them.
    std::string lower = value;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (IsOneOf(lower, {"true", "false", "1", "0", "yes", "no", "on", "off"})) return std::nullopt;
    return "needs true or false" + got;
  }
  if (key == "ads-fill-rate") {
    if (ParseNumber(value, d) && d >= 0 && d <= 1) return std::nullopt;
    return "needs a number from 0 to 1" + got;
  }
  if (key == "ads-latency" || key == "ads-show-seconds" || key == "ads-auto-close" || key == "ads-revenue" ||
      key == "attribution-adid-delay") {
    if (ParseNumber(value, d) && d >= 0) return std::nullopt;
    return "needs a number >= 0" + got;
  }
  if (key == "ads-paid-micros") {
    long long n = 0;
    const char* end = value.data() + value.size();
    auto r = std::from_chars(value.data(), end, n);
    // Parsed as an integer, so "1.5" stops at the point and is refused, as is a number too large
    // for long long.
    if (!value.empty() && r.ec == std::errc() && r.ptr == end && n >= 0) return std::nullopt;
    return "needs a whole number >= 0" + got;
  }
  return std::nullopt;
}

StandinSettings::Fill StandinSettings::AdsFill() { return ads().fill.value_or(Fill::Always); }
// Clamped here as well, since a field set through ads() has not passed the range check.
double StandinSettings::AdsFillRate() { return std::clamp(ads().fillRate.value_or(0.5), 0.0, 1.0); }
double StandinSettings::AdsLatency() { return std::max(0.0, ads().latency.value_or(0.5)); }
bool StandinSettings::AdsFailDisplay() { return ads().failDisplay.value_or(false); }
double StandinSettings::AdsShowSeconds() { return std::max(0.0, ads().showSeconds.value_or(1.0)); }
bool StandinSettings::AdsCloseEarly() { return ads().closeEarly.value_or(false); }

bool StandinSettings::DrawFill() {
  switch (AdsFill()) {
    case Fill::Always: return true;
    case Fill::Never: return false;
    // With a rate of 0.25, a draw of 0.1 fills and one of 0.25 or more does not. The random source
    // is used in this mode only, so the fixed modes leave its sequence alone.
    case Fill::Rate: return Random::Value() < AdsFillRate();
  }
  return true;
}

// Even with no delay the job goes through the main thread's queue instead of being called here.
// Callers that capture an object must therefore check inside the job that it still exists.
void StandinSettings::Deliver(double seconds, std::function<void()> job) {
  if (seconds <= 0) {
    MainThread::Post(std::move(job));
  } else {
    MainThread::PostAfter(seconds, std::move(job));
  }
}

}  // namespace plat
