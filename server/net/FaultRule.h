#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace orq_server {

// One injected fault. A rule matches a request by path (exact, or a prefix
// when it ends in '*'; empty matches all), method and bearer token (empty
// matches all); `times` limits how many requests it hits.
// JSON keys: path, method, token, times, latencyMs, and at most one of
// status (+ message, body, contentType), maintenance (message text), drop, garbage.
struct FaultRule {
  enum class Action { None, Status, Drop, Garbage };

  std::string path;
  std::string method;
  std::string token;
  std::optional<int> times;
  int latencyMs = 0;
  Action action = Action::None;
  int status = 0;
  std::string message;
  std::optional<std::string> body;
  std::string contentType;

  bool Matches(const std::string& reqMethod, const std::string& reqPath,
               const std::string& reqToken) const;

  // Throws std::invalid_argument on unknown keys, wrong types or a rule that does nothing.
  static FaultRule FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

}  // namespace orq_server
