#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/net/FaultRule.h"

namespace orq_server {

// What the faults say about one request: a delay first, then possibly an
// action that replaces the normal answer.
struct FaultDecision {
  int latencyMs = 0;
  std::optional<FaultRule> action;
};

// The current fault rules, replaceable at run time from any thread.
class FaultInjector {
 public:
  // {"rules":[...]} or a bare array of rules. Throws std::invalid_argument.
  static std::vector<FaultRule> Parse(const std::string& jsonText);

  void SetRules(std::vector<FaultRule> rules);
  void SetFromJson(const std::string& jsonText) { SetRules(Parse(jsonText)); }
  void Clear() { SetRules({}); }
  std::string ToJsonText() const;

  // Every matching rule adds its latency; the first matching rule with an action
  // supplies it. Rules that hit use up one of their `times`.
  FaultDecision Decide(const std::string& method, const std::string& path, const std::string& token);

  // Waits for the injected latency; returns early (false) once Cancel was called.
  bool Sleep(std::chrono::milliseconds delay);
  // Wakes every sleeper and makes later sleeps return at once (server shutdown).
  void Cancel();

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool cancelled_ = false;
  std::vector<FaultRule> rules_;
};

}  // namespace orq_server
