/*
 * Keeps an ordered rule list and works out from it what happens to a request. Parse builds a whole
 * list before SetRules swaps it in, so bad JSON leaves the current rules in force. One mutex
 * guards the rules and the cancel flag, and Decide changes the list as it reads it, since rules
 * run out.
 */
#include "server/net/FaultInjector.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "server/routes/JsonBody.h"

namespace orq_server {

std::vector<FaultRule> FaultInjector::Parse(const std::string& jsonText) {
  if (JsonBody::Depth(jsonText) > JsonBody::kMaxDepth) throw std::invalid_argument("faults nest too deeply");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(jsonText);
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("faults are not JSON: ") + e.what());
  }
  if (j.is_object()) {
    for (const auto& item : j.items()) {
      if (item.key() != "rules") throw std::invalid_argument("faults: unknown key " + item.key());
    }
    // An object without "rules", such as {}, gives an empty list, not an error.
    j = j.value("rules", nlohmann::json::array());
  }
  if (!j.is_array()) throw std::invalid_argument("faults must be {\"rules\":[...]} or an array");
  std::vector<FaultRule> rules;
  for (const auto& r : j) rules.push_back(FaultRule::FromJson(r));
  return rules;
}

void FaultInjector::SetRules(std::vector<FaultRule> rules) {
  std::lock_guard lock(mutex_);
  rules_ = std::move(rules);
}

std::string FaultInjector::ToJsonText() const {
  std::lock_guard lock(mutex_);
  nlohmann::json rules = nlohmann::json::array();
  for (const auto& r : rules_) rules.push_back(r.ToJson());
  return nlohmann::json{{"rules", rules}}.dump();
}

FaultDecision FaultInjector::Decide(const std::string& method, const std::string& path,
                                    const std::string& token) {
  std::lock_guard lock(mutex_);
  FaultDecision decision;
  for (auto it = rules_.begin(); it != rules_.end();) {
    if (!it->Matches(method, path, token)) {
      ++it;
      continue;
    }
    const bool takesAction = it->action != FaultRule::Action::None && !decision.action;
    // Of two status rules with times 1 and no latency, the first request uses up the first and the
    // next request gets the second. A shadowed rule that has latency still adds it and does count
    // as used.
    if (it->action != FaultRule::Action::None && !takesAction && it->latencyMs == 0) {
      ++it;  // an action rule shadowed by an earlier one is not used up
      continue;
    }
    decision.latencyMs += it->latencyMs;
    if (takesAction) decision.action = *it;
    if (it->times && --*it->times == 0) {
      it = rules_.erase(it);
    } else {
      ++it;
    }
  }
  return decision;
}

bool FaultInjector::Sleep(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // wait_for releases the mutex while sleeping, so other requests can still call Decide. The
  // predicate keeps a spurious wake-up from cutting the delay short.
  return !wake_.wait_for(lock, delay, [this] { return cancelled_; });
}

void FaultInjector::Cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  wake_.notify_all();
}

}  // namespace orq_server
