#pragma once
// Translation tables resources/i18n/<Language>.json ({"key": "text"}).
// The chosen language is remembered in the prefs (key "selected-locale") like the localization
// package does; the first start uses the device language; an unknown language falls back to English.
// Main thread.
#include <functional>
#include <string>
#include <vector>

namespace plat {

class Localization {
 public:
  static void SetLanguage(const std::string& languageName);  // "English", "Vietnamese"
  static std::string CurrentLanguage();
  static std::string Get(const std::string& key);  // "" when missing
  static bool Has(const std::string& key);
  static std::vector<std::string> Languages();      // table names found in resources/i18n, sorted

  // Called after the language changed (texts re-read their translation).
  static int AddLanguageChangedListener(std::function<void()> l);
  static void RemoveLanguageChangedListener(int id);
  static void Reset();  // tests: forget tables, language and listeners
};

}  // namespace plat
