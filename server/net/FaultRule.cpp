/*
 * Turns fault rules from JSON into structs and back, and tests them against requests. FromJson
 * rejects unknown keys first, then reads each field with Get, so that a wrong type is reported
 * with the key's name. ToJson leaves out unset fields, and what it writes for a parsed rule can be
 * read by FromJson again.
 */
#include "server/net/FaultRule.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

namespace orq_server {
namespace {

// A new key must be added here as well as in FromJson, or rules using it are refused.
const std::set<std::string> kKeys = {"path",    "method",      "token", "times", "latencyMs",
                                     "status",  "message",     "body",  "contentType",
                                     "maintenance", "drop", "garbage"};

template <class T>
T Get(const nlohmann::json& j, const char* key) {
  try {
    return j.at(key).get<T>();
  } catch (const nlohmann::json::exception&) {
    throw std::invalid_argument(std::string("fault rule: bad value for ") + key);
  }
}

}  // namespace

bool FaultRule::Matches(const std::string& reqMethod, const std::string& reqPath,
                        const std::string& reqToken) const {
  if (!method.empty() && method != reqMethod) return false;
  if (!token.empty() && token != reqToken) return false;
  if (path.empty() || path == "*") return true;
  if (path.back() == '*') return reqPath.compare(0, path.size() - 1, path, 0, path.size() - 1) == 0;
  return path == reqPath;
}

FaultRule FaultRule::FromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument("fault rule must be an object");
  for (const auto& item : j.items()) {
    if (!kKeys.count(item.key())) throw std::invalid_argument("fault rule: unknown key " + item.key());
  }
  FaultRule r;
  if (j.contains("path")) r.path = Get<std::string>(j, "path");
  if (j.contains("method")) r.method = Get<std::string>(j, "method");
  if (j.contains("token")) r.token = Get<std::string>(j, "token");
  if (j.contains("times")) {
    r.times = Get<int>(j, "times");
    if (*r.times < 1) throw std::invalid_argument("fault rule: times must be at least 1");
  }
  if (j.contains("latencyMs")) {
    r.latencyMs = Get<int>(j, "latencyMs");
    if (r.latencyMs < 0 || r.latencyMs > 600'000) throw std::invalid_argument("fault rule: bad latencyMs");
  }
  // Counts the actions asked for, since a later one would silently overwrite r.action. A false
  // drop or garbage counts as none, so {"drop":false} without latency ends as a rule that does
  // nothing.
  int actions = 0;
  if (j.contains("status")) {
    r.action = Action::Status;
    r.status = Get<int>(j, "status");
    if (r.status < 100 || r.status > 999) throw std::invalid_argument("fault rule: bad status");
    ++actions;
  }
  if (j.contains("maintenance")) {
    r.action = Action::Status;
    // Maintenance has no action of its own: {"maintenance":"x"} is stored, and later written by
    // ToJson, as status 600 with message "x".
    r.status = 600;
    r.message = Get<std::string>(j, "maintenance");
    ++actions;
  }
  if (j.contains("drop")) {
    if (Get<bool>(j, "drop")) {
      r.action = Action::Drop;
      ++actions;
    }
  }
  if (j.contains("garbage")) {
    if (Get<bool>(j, "garbage")) {
      r.action = Action::Garbage;
      ++actions;
    }
  }
  if (actions > 1) throw std::invalid_argument("fault rule: more than one action");
  // Read after maintenance, so an explicit message replaces the maintenance text.
  if (j.contains("message")) r.message = Get<std::string>(j, "message");
  if (j.contains("body")) r.body = Get<std::string>(j, "body");
  if (j.contains("contentType")) r.contentType = Get<std::string>(j, "contentType");
  if (actions == 0 && r.latencyMs == 0) throw std::invalid_argument("fault rule does nothing");
  return r;
}

nlohmann::json FaultRule::ToJson() const {
  nlohmann::json j = nlohmann::json::object();
  if (!path.empty()) j["path"] = path;
  if (!method.empty()) j["method"] = method;
  if (!token.empty()) j["token"] = token;
  // Decide counts times down in place, so for a rule in use this is the number of hits left.
  if (times) j["times"] = *times;
  if (latencyMs) j["latencyMs"] = latencyMs;
  switch (action) {
    case Action::Status:
      j["status"] = status;
      break;
    case Action::Drop:
      j["drop"] = true;
      break;
    case Action::Garbage:
      j["garbage"] = true;
      break;
    case Action::None:
      break;
  }
  if (!message.empty()) j["message"] = message;
  // Tested for presence, not emptiness: a body set to "" is kept apart from no body at all.
  if (body) j["body"] = *body;
  if (!contentType.empty()) j["contentType"] = contentType;
  return j;
}

}  // namespace orq_server
