#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orq_server {

// What the server answers with: the environment of the configuration reply and
// the tunables of the login reply, plus its own limits. Read from a settings
// file (JSON object, keys as the field names); absent keys keep the defaults.
struct ServerSettings {
  int environment = 0;             // 0 Production, 1 Development
  std::string configData;          // "data" of the configuration reply, passed on untouched
  int logBatchSize = 10;
  int delayTimeSendScore = 20;
  int delaySendTimePlay = 0;
  std::int64_t tokenTtlSeconds = 86'400;
  std::vector<std::string> appIds;  // accepted app ids; empty accepts any
  int maxEventsPerBatch = 1000;
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
  int leaderboardLimit = 50;  // entries per leaderboard reply
  std::string consolePasswordHash;  // salted hash of the console password (ConsolePassword format)

  // Throws std::runtime_error with the reason on unreadable files or bad values.
  static ServerSettings FromJsonText(const std::string& text);
  static ServerSettings FromFile(const std::string& path);
  // Checks ranges; throws std::runtime_error.
  void Validate() const;
  bool AcceptsAppId(const std::string& appId) const;
};

}  // namespace orq_server
