/*
 * Sends live-ops calls through the shared ORQService and offers helpers for replies and URL text.
 * Send builds a RequestInfo, then gives it and both callbacks to the service.
 */
#include "sdk/liveops/LiveOpsRequest.h"

#include "sdk/core/DomainHelper.h"
#include "sdk/core/UriExtension.h"

namespace orq {

void LiveOpsRequest::Send(const std::string& method, const std::string& domain, const std::string& path,
                          std::optional<std::string> body, SuccessCallback<std::string> onSuccess,
                          ErrorCallback onError, int32_t timeoutSeconds) {
  ORQService* service = ORQService::GetInstance();
  // Without a service, neither callback runs.
  if (!service) return;
  try {
    RequestInfo request(DomainHelper::FormatUrl(domain, path), method);
    request.SetTimeout(timeoutSeconds);
    if (body) request.SetBodyRaw(std::move(*body));
    service->StartRequest<std::string>(std::move(request), std::move(onSuccess), std::move(onError), true);
  } catch (const std::exception& e) {
    // A URL that RequestInfo refuses ends up here: it is logged, and onError is not called.
    service->LogException(e);
  }
}

// Success needs the exact body "1"; "1" plus a newline, or no value, calls onError with 200 and
// empty text. Either callback may be empty.
SuccessCallback<std::string> LiveOpsRequest::ExactOne(std::function<void()> onSuccess, ErrorCallback onError) {
  return [onSuccess, onError](std::optional<std::string> text) {
    if (text && *text == "1") {
      if (onSuccess) onSuccess();
    } else if (onError) {
      onError(200, "");
    }
  };
}

std::string LiveOpsRequest::Escape(const std::string& text) { return UriExtension::EscapeDataString(text); }

}  // namespace orq
