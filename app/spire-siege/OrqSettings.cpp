/*
 * Loads up to two settings files into the process-wide settings, then sets the command line's
 * values by key; the order of these steps decides which value stays.
 */
#include "app/spire-siege/OrqSettings.h"

#include <filesystem>
#include <stdexcept>

#include "platform/system/Log.h"
#include "platform/system/Resources.h"
#include "platform/system/Settings.h"

namespace app {

namespace {
constexpr const char* kHostKeys[] = {"orq.host.config", "orq.host.main", "orq.host.sso",
                                     "orq.host.game",   "orq.host.ads",  "orq.host.development"};
}

bool OrqSettings::Apply(const SdkOptions& options, std::string& error) {
  const std::filesystem::path shipped = plat::Resources::Root() / SHIPPED_FILE;
  try {
    // A missing shipped file is skipped, but one that exists and fails to load ends the start with
    // an error.
    if (std::filesystem::exists(shipped)) plat::Settings::LoadFile(shipped);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  try {
    if (auto file = options.settingsFile) plat::Settings::LoadFile(*file);
  } catch (const std::exception& e) {
    error = std::string("option --orq-settings: ") + e.what();
    return false;
  }
  // One backend serves every module, as the reference server does.
  if (auto backend = options.backend) {
    for (const char* key : kHostKeys) plat::Settings::Set(key, *backend);
  }
  if (auto ca = options.caFile) plat::Settings::Set("orq.caFile", *ca);
  // Checked last, so a host from any of the sources counts. An absent and an empty host are
  // treated alike, and neither is a failure.
  if (plat::Settings::GetOr("orq.host.config", "").empty()) {
    plat::Log::Info("No ORQ backend configured; the SDK stays offline (see --orq-backend).");
  }
  return true;
}

}  // namespace app
