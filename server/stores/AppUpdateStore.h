#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orq_server {

class Db;

// The newest version per (app id, os), with its messages by language.
class AppUpdateStore {
 public:
  struct Update {
    int forceUpdate = 0;
    std::string version;
    std::string message;
    std::string link;
  };

  explicit AppUpdateStore(Db& db);

  // messagesJson: {"en": "...", "vi": "..."} (or a plain JSON string for every language).
  void Put(const std::string& appId, int os, const std::string& version, int forceUpdate,
           const std::string& messagesJson, const std::string& link);
  // The update when its version is newer than `version`; message in `lang`, else English, else any.
  std::optional<Update> Find(const std::string& appId, int os, const std::string& version, const std::string& lang);

  // Dotted versions compared part by part, numerically where both parts are numbers.
  static int CompareVersions(const std::string& a, const std::string& b);

 private:
  Db& db_;
};

}  // namespace orq_server
