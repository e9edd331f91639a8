#pragma once
#include <functional>
#include <optional>
#include <string>

#include "sdk/core/ORQService.h"

namespace orq {

// The request shapes every live-ops module uses: login required, text replies.
class LiveOpsRequest {
 public:
  // Starts GET/POST domain + path on the SDK component; nothing without one.
  static void Send(const std::string& method, const std::string& domain, const std::string& path,
                   std::optional<std::string> body, SuccessCallback<std::string> onSuccess, ErrorCallback onError,
                   int32_t timeoutSeconds = 5);
  // Success only for the exact reply "1"; anything else is (200, "").
  static SuccessCallback<std::string> ExactOne(std::function<void()> onSuccess, ErrorCallback onError);
  // A path segment or query value that cannot change the address's shape.
  static std::string Escape(const std::string& text);
};

}  // namespace orq
