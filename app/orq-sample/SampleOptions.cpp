/*
 * Turns the command line into typed options through one table that pairs each name with a function
 * storing its value. Parse and LoadSettingsFile both use that table, so a new option needs a field
 * and one row to be read from either source.
 */
#include "SampleOptions.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/system/Settings.h"

namespace {

// As plat::Settings::GetBool reads a value: an unknown word is false.
bool IsTrue(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  return value == "1" || value == "true" || value == "yes" || value == "on";
}

const SampleOptions::Option* Find(const std::string& name) {
  for (const auto& o : SampleOptions::Table())
    if (name == o.name) return &o;
  return nullptr;
}

}  // namespace

const std::vector<SampleOptions::Option>& SampleOptions::Table() {
  static const std::vector<Option> table = {
      {"backend", [](SampleOptions& o, const std::string& v) { o.backend = v; }},
      {"ca", [](SampleOptions& o, const std::string& v) { o.caFile = v; }},
      {"app-id", [](SampleOptions& o, const std::string& v) { o.appId = v; }},
      {"settings", [](SampleOptions& o, const std::string& v) { o.settingsFile = v; }},
      {"data-dir", [](SampleOptions& o, const std::string& v) { o.dataDir = v; }},
      {"verbose", [](SampleOptions& o, const std::string& v) { o.verbose = IsTrue(v); }},
      {"render-ads", [](SampleOptions& o, const std::string& v) { o.renderAds = v; }},
  };
  return table;
}

SampleOptions SampleOptions::Parse(int argc, const char* const* argv) {
  SampleOptions options;
  auto take = [&options](const std::string& key, const std::string& value) {
    if (const Option* o = Find(key)) {
      o->store(options, value);
    } else {
      plat::Settings::Set(key, value);
    }
  };
  // Other arguments (and everything after "--") are ignored.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;
    if (a.size() < 3 || !a.starts_with("--")) continue;
    const std::string body = a.substr(2);
    // Splits at the first "=", so the value may contain more of them: "--a=b=c" gives the key a
    // and the value "b=c".
    if (auto eq = body.find('='); eq != std::string::npos) {
      take(body.substr(0, eq), body.substr(eq + 1));
    } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
      // The next argument is the value unless it begins with "--". So "-5" is a value, and a word
      // after a flag is too: "--verbose no" stores false.
      take(body, argv[++i]);
    } else {
      take(body, "true");
    }
  }
  return options;
}

void SampleOptions::LoadSettingsFile() {
  if (!settingsFile) return;
  plat::Settings::LoadFile(*settingsFile);
  // Looks up each option by its command-line name, so the file writes "data-dir" without dashes in
  // front. Options that have no value there keep theirs.
  for (const auto& o : Table())
    if (auto value = plat::Settings::Get(o.name)) o.store(*this, *value);
}
