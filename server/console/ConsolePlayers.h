#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace orq_server {

class Db;
class RequestLog;

// The Players page: everything the server holds about one device or user.
class ConsolePlayers {
 public:
  ConsolePlayers(Db& db, const RequestLog& requestLog) : db_(db), requestLog_(requestLog) {}

  // The users whose user id or device id is `query` (a device may use several apps):
  // [{"userId", "appId", "deviceId", "version", "os", "sdkVersion", "createdTicks", "lastLoginTicks",
  //   "lastSeenTicks", "properties", "inviteCode", "scores", "mails", "requests"}...]
  // "requests" are the newest in-memory request log lines naming the device or user.
  nlohmann::json Find(const std::string& query) const;

 private:
  Db& db_;
  const RequestLog& requestLog_;
};

}  // namespace orq_server
