/*
 * Holds settings as text in one map behind a mutex, filled by direct calls, a JSON file and the
 * command line. The last writer of a key wins, so the order of loading the file and parsing the
 * arguments decides which takes precedence. Typed getters convert at every read and return the
 * caller's default when the text does not fit.
 */
#include "platform/system/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/system/FileReader.h"
#include "platform/system/Json.h"

namespace plat {
namespace {

std::mutex mutex;
std::map<std::string, std::string> values;

}  // namespace

void Settings::Set(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex);
  values[key] = value;
}

std::optional<std::string> Settings::Get(const std::string& key) {
  std::lock_guard lock(mutex);
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::string Settings::GetOr(const std::string& key, const std::string& def) { return Get(key).value_or(def); }

bool Settings::GetBool(const std::string& key, bool def) {
  auto v = Get(key);
  if (!v) return def;
  std::string s = *v;
  // Works on a copy, so "Yes" and "ON" match too. The unsigned char matters: tolower is undefined
  // for negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
  if (s == "0" || s == "false" || s == "no" || s == "off") return false;
  return def;
}

int Settings::GetInt(const std::string& key, int def) {
  auto v = Get(key);
  if (!v) return def;
  int out = 0;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
  // The whole text must be a number in int range: "12" gives 12, while "12px", "+12" and " 12"
  // give def.
  return (ec == std::errc() && p == v->data() + v->size()) ? out : def;
}

void Settings::LoadFile(const std::filesystem::path& jsonFile) {
  const std::string text = FileReader::ReadCapped(jsonFile);
  json::Value j;
  try {
    j = json::Parse(text);
  } catch (const JsonError& e) {
    // Thrown again to add the file name to the parser's message.
    throw JsonError("settings file '" + jsonFile.string() + "': " + e.what());
  }
  if (!j.is_object()) throw JsonError("settings file '" + jsonFile.string() + "' is not a JSON object");
  // Collected apart from the shared map, so a bad entry throws before any setting has changed.
  std::map<std::string, std::string> loaded;
  for (const auto& [k, v] : j.items()) {
    // Texts are taken directly because dump() would put quotes around them; 5 becomes "5" and true
    // becomes "true".
    if (v.is_string()) loaded[k] = v.get<std::string>();
    else if (v.is_primitive() && !v.is_null()) loaded[k] = v.dump();
    else throw JsonError("settings file '" + jsonFile.string() + "': '" + k + "' is not a plain value");
  }
  std::lock_guard lock(mutex);
  // Merges: keys that the file does not name keep their values.
  for (auto& [k, v] : loaded) values[k] = std::move(v);
}

std::vector<std::string> Settings::ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      // After a bare "--" the rest is positional, even arguments that begin with dashes.
      for (++i; i < argc; ++i) positional.emplace_back(argv[i]);
      break;
    }
    if (a.size() < 3 || !a.starts_with("--")) {
      positional.push_back(std::move(a));
      continue;
    }
    std::string body = a.substr(2);
    // Splits at the first '=', so "--a=b=c" sets "a" to "b=c".
    if (auto eq = body.find('='); eq != std::string::npos) {
      Set(body.substr(0, eq), body.substr(eq + 1));
    } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
      // Only a leading "--" stops the next argument from being the value: "--level -3" stores
      // "-3", and a positional argument right after a flag is taken as its value.
      Set(body, argv[++i]);
    } else {
      Set(body, "true");
    }
  }
  return positional;
}

void Settings::Clear() {
  std::lock_guard lock(mutex);
  values.clear();
}

}  // namespace plat
