/*
 * Answers who and where this installation is: a persistent random id, the system language, and the
 * app's version and package name. The id is loaded from the data folder or created there on first
 * use, then served from a cache tied to that folder. The language comes from the locale variables
 * through a table of two-letter codes, with Chinese handled apart because it depends on region or
 * script. The id and the app identity have separate locks, so asking for the version does not wait
 * for id file access.
 */
#include "platform/system/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <random>

#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"

#ifndef SPIRE_APP_VERSION_TEXT
#define SPIRE_APP_VERSION_TEXT "0.0.0"
#endif
#ifndef SPIRE_PACKAGE_ID_TEXT
#define SPIRE_PACKAGE_ID_TEXT "unknown"
#endif

namespace plat {
namespace {

struct LanguageName {
  const char* code;
  const char* name;
};

// ISO 639-1 codes -> the engine's language names.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},     {"fi", "Finnish"},    {"fo", "Faroese"},    {"fr", "French"},
    {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "SerboCroatian"}, {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"nb", "Norwegian"},
    {"nl", "Dutch"},      {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "SerboCroatian"}, {"sv", "Swedish"},
    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

// Only lowercase digits pass, matching what NewId writes; a stored id with uppercase letters is
// replaced by a new one.
bool IsHexId(const std::string& s) {
  return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string NewId() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {  // 4 x 32 bits = 32 hex digits
    unsigned v = rd();
    // Takes the bytes from the lowest up, high digit first within each: 0x12345678 becomes
    // "78563412".
    for (int k = 0; k < 4; ++k) id += hex[(v >> (k * 8 + 4)) & 0xF], id += hex[(v >> (k * 8)) & 0xF];
  }
  return id;
}

std::mutex idMutex;
std::string cachedIdFolder, cachedId;

}  // namespace

std::string DeviceInfo::DeviceUniqueIdentifier() {
  // Held from the cache check to the store, so two threads asking at once cannot create two
  // different ids.
  std::lock_guard lock(idMutex);
  std::string folder = DataFolder::PersistentDataPath();
  // The folder is part of the check: after DataFolder::SetRoot names another folder, the id is
  // loaded or made afresh there.
  if (folder == cachedIdFolder && !cachedId.empty()) return cachedId;
  std::string path = folder + "device_id";
  std::string id;
  if (DataFolder::Exists(path)) {
    try {
      id = DataFolder::ReadAllText(path);
      while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    } catch (const std::exception&) {
      // An unreadable file is treated like a damaged one: the empty text fails the check below and
      // a new id is made.
      id.clear();
    }
    if (!IsHexId(id)) {
      Log::Warning("DeviceInfo: device_id is not a valid id; making a new one");
      id.clear();
    }
  }
  if (id.empty()) {
    id = NewId();
    try {
      DataFolder::WriteAllText(path, id);
    } catch (const std::exception& e) {
      // Still usable for this run; the next run makes another one.
      Log::Error(std::string("DeviceInfo: cannot store device_id: ") + e.what());
    }
  }
  // Cached even when storing failed, so the id stays the same for later calls with this folder.
  cachedIdFolder = folder;
  cachedId = id;
  return id;
}

std::string DeviceInfo::LanguageNameForLocale(std::string_view locale) {
  std::string lang, region;
  size_t i = 0;
  // "vi_VN.UTF-8" gives lang "vi" and region "VN": letters up to the separator, then letters and
  // digits up to the dot. Case is evened out, so "VI-vn" gives the same.
  for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
  if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
    for (++i; i < locale.size() && std::isalnum(static_cast<unsigned char>(locale[i])); ++i)
      region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
  }
  if (lang == "zh") {
    // The part after the separator may be a script instead of a region: "zh-Hant-HK" yields
    // "HANT". Whatever is not recognised as traditional, such as "zh_CN" or plain "zh", is
    // simplified.
    bool traditional = region == "TW" || region == "HK" || region == "MO" || region == "HANT" ||
                       locale.find("Hant") != std::string_view::npos;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  for (const auto& l : kLanguages)
    if (lang == l.code) return l.name;
  return "English";  // "C", "POSIX", unset and unlisted languages
}

std::string DeviceInfo::SystemLanguage() {
  // The usual POSIX precedence. The first non-empty variable decides, even when its language is
  // unknown: LC_ALL=C with LANG=de_DE gives "English".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageNameForLocale(v);
  }
  return "English";
}

namespace {
std::mutex identityMutex;
std::string appVersion = SPIRE_APP_VERSION_TEXT;
std::string packageId = SPIRE_PACKAGE_ID_TEXT;
}  // namespace

// Both values change under one lock, but the getters lock separately, so a caller reading both
// during a change may get one old and one new.
void DeviceInfo::SetAppIdentity(std::string version, std::string package) {
  std::lock_guard lock(identityMutex);
  appVersion = std::move(version);
  packageId = std::move(package);
}
std::string DeviceInfo::AppVersion() {
  std::lock_guard lock(identityMutex);
  return appVersion;
}
std::string DeviceInfo::PackageIdentifier() {
  std::lock_guard lock(identityMutex);
  return packageId;
}
}  // namespace plat
