/*
 * Builds ServerSettings from JSON text and checks their ranges. FromFile reads the text and hands
 * it to FromJsonText, which starts from the defaults, overwrites the fields whose keys are present
 * and then calls Validate. Validate is also usable alone, for settings changed after loading.
 */
#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "server/TextFile.h"

namespace orq_server {
namespace {

template <class T>
void ReadInto(const nlohmann::json& j, const char* key, T& field) {
  // A missing key leaves the default in place. A key with a value of an unsuitable type makes
  // get_to throw, which FromJsonText reports as bad settings.
  if (auto it = j.find(key); it != j.end()) it->get_to(field);
}

}  // namespace

ServerSettings ServerSettings::FromJsonText(const std::string& text) {
  ServerSettings s;
  try {
    const auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("settings must be a JSON object");
    ReadInto(j, "environment", s.environment);
    if (auto it = j.find("configData"); it != j.end()) {
      // A structured value is sent as its JSON text; the client hands it on unread.
      s.configData = it->is_string() ? it->get<std::string>() : it->dump();
    }
    ReadInto(j, "logBatchSize", s.logBatchSize);
    ReadInto(j, "delayTimeSendScore", s.delayTimeSendScore);
    ReadInto(j, "delaySendTimePlay", s.delaySendTimePlay);
    ReadInto(j, "tokenTtlSeconds", s.tokenTtlSeconds);
    ReadInto(j, "appIds", s.appIds);
    ReadInto(j, "maxEventsPerBatch", s.maxEventsPerBatch);
    ReadInto(j, "maxBodyBytes", s.maxBodyBytes);
    ReadInto(j, "leaderboardLimit", s.leaderboardLimit);
    ReadInto(j, "consolePasswordHash", s.consolePasswordHash);
  } catch (const nlohmann::json::exception& e) {
    // JSON library exceptions do not derive from std::runtime_error, so callers that catch only
    // that type would miss them without this conversion. The "must be a JSON object" error above
    // already has the right type and passes through unchanged.
    throw std::runtime_error(std::string("bad settings: ") + e.what());
  }
  s.Validate();
  return s;
}

ServerSettings ServerSettings::FromFile(const std::string& path) {
  return FromJsonText(TextFile::Read(path));
}

void ServerSettings::Validate() const {
  // Checks stop at the first bad field, so one message names one problem.
  if (environment != 0 && environment != 1) throw std::runtime_error("environment must be 0 or 1");
  if (logBatchSize < 0 || delayTimeSendScore < 0 || delaySendTimePlay < 0) {
    throw std::runtime_error("tunables must not be negative");
  }
  if (tokenTtlSeconds <= 0) throw std::runtime_error("tokenTtlSeconds must be positive");
  if (maxEventsPerBatch <= 0) throw std::runtime_error("maxEventsPerBatch must be positive");
  if (maxBodyBytes == 0) throw std::runtime_error("maxBodyBytes must be positive");
  if (leaderboardLimit <= 0) throw std::runtime_error("leaderboardLimit must be positive");
}

bool ServerSettings::AcceptsAppId(const std::string& appId) const {
  // Ids are compared exactly, including case.
  return appIds.empty() || std::find(appIds.begin(), appIds.end(), appId) != appIds.end();
}

}  // namespace orq_server
