/*
 * Declares static, asynchronous newsletter calls that report through callbacks and keep no state
 * between them.
 */
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/core/ORQService.h"

namespace orq {

// The player's subscription to the game's e-mail newsletter.
class ORQSendy {
 public:
  using CustomFields = std::map<std::string, std::string>;

  // An empty name is left out of the request. The error callback also receives refusals, with
  // status 200 and an empty message.
  static void Subscribe(const std::string& email, const std::string& name,
                        const std::optional<CustomFields>& customFields, std::function<void()> onSuccess,
                        ErrorCallback onFail);
  static void UnSubscribe(const std::string& email, std::function<void()> onSuccess, ErrorCallback onFail);
  static void Delete(const std::string& email, std::function<void()> onSuccess, ErrorCallback onFail);
  static void CheckSubscribeStatus(const std::string& email, std::function<void(SendySubscribedStatus)> onComplete,
                                   ErrorCallback onFail);
};

}  // namespace orq
