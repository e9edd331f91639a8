/*
 * Serves translated texts from one in-memory table that is replaced as a whole when the language
 * switches. The first read picks a language from the saved preference or the device; later reads
 * only search the table. Setting a language loads its table, stores the name that was really
 * applied and then runs the listeners, so they already see the new texts.
 */
#include "platform/system/Localization.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "platform/system/DeviceInfo.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Resources.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

constexpr const char* kFallback = "English";
constexpr const char* kPrefKey = "selected-locale";

struct State {
  bool started = false;
  std::string language;
  std::map<std::string, std::string> table;
  std::vector<std::pair<int, std::function<void()>>> listeners;
  int nextId = 1;
};

// Allocated once and never deleted, so a lookup during static destruction still finds a live
// object.
State& TheState() {
  static State* s = new State();
  return *s;
}

fs::path TablePath(const std::string& language) { return Resources::Root() / "i18n" / (language + ".json"); }

// The name becomes part of a file path, so an empty name or one with '/' is refused before the
// disk is asked. With the error_code form a file system error counts as "not there".
bool Available(const std::string& language) {
  std::error_code ec;
  return !language.empty() && language.find('/') == std::string::npos && fs::is_regular_file(TablePath(language), ec);
}

// A missing file gives an empty table with no log line. Text that does not parse, or is not an
// object, gives an empty table and an error line. A value that is not a text costs only its own
// key.
std::map<std::string, std::string> LoadTable(const std::string& language) {
  std::map<std::string, std::string> table;
  auto bytes = Resources::LoadBytes("i18n/" + language + ".json");
  if (!bytes) return table;
  try {
    json::Value j = json::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!j.is_object()) throw JsonError("not an object");
    for (const auto& [k, v] : j.items()) {
      if (v.is_string()) table[k] = v.get<std::string>();
      else Log::Warning("Localization: " + language + ": key '" + k + "' is not a text");
    }
  } catch (const std::exception& e) {
    Log::Error("Localization: cannot read " + TablePath(language).string() + ": " + e.what());
  }
  return table;
}

// Loads `language` (or English when there is no table for it). Returns true when it changed.
bool Apply(State& s, const std::string& requested) {
  std::string language = requested;
  if (!Available(language)) {
    if (language != kFallback) Log::Warning("Localization: no table for '" + language + "', using English");
    language = kFallback;
  }
  // Must be worked out before s.language is overwritten. The first load counts as a change. With
  // "English" active, a request for a name without a table ends at "English" again and returns
  // false.
  bool changed = !s.started || language != s.language;
  s.started = true;
  s.language = language;
  s.table = LoadTable(language);
  return changed;
}

// A saved name whose table is gone gives way to the device language. The choice is not written to
// the prefs, so it is made afresh at the next start.
void EnsureStarted(State& s) {
  if (s.started) return;
  std::string saved = Prefs::GetString(kPrefKey);
  Apply(s, Available(saved) ? saved : DeviceInfo::SystemLanguage());
}

}  // namespace

void Localization::SetLanguage(const std::string& languageName) {
  State& s = TheState();
  bool changed = Apply(s, languageName);
  // Saves the language after the fallback, not the argument, so a name without a table is never
  // stored.
  Prefs::SetString(kPrefKey, s.language);
  if (!changed) return;
  auto listeners = s.listeners;  // a listener may remove itself
  // Runs over the copy: a listener removed by an earlier one is still called in this round, and
  // one added now waits for the next change.
  for (auto& [id, fn] : listeners) fn();
}

std::string Localization::CurrentLanguage() {
  State& s = TheState();
  EnsureStarted(s);
  return s.language;
}

// An entry with an empty text looks like a missing key here; Has tells them apart.
std::string Localization::Get(const std::string& key) {
  State& s = TheState();
  EnsureStarted(s);
  auto it = s.table.find(key);
  return it == s.table.end() ? std::string() : it->second;
}

bool Localization::Has(const std::string& key) {
  State& s = TheState();
  EnsureStarted(s);
  return s.table.count(key) > 0;
}

std::vector<std::string> Localization::Languages() {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(Resources::Root() / "i18n", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") out.push_back(it->path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

int Localization::AddLanguageChangedListener(std::function<void()> l) {
  State& s = TheState();
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(l));
  return id;
}

void Localization::RemoveLanguageChangedListener(int id) {
  std::erase_if(TheState().listeners, [id](const auto& p) { return p.first == id; });
}

// nextId keeps counting, so an id from before the reset cannot remove a listener added after it.
void Localization::Reset() {
  State& s = TheState();
  s.started = false;
  s.language.clear();
  s.table.clear();
  s.listeners.clear();
}

}  // namespace plat
