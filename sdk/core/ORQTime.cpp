/*
 * Delivers the UTC time through callbacks, either at once from the logged-in session's clock or by
 * a GET whose text reply is parsed as ticks. Without a service instance, neither callback runs.
 */
#include "sdk/core/ORQTime.h"

#include <charconv>

#include "sdk/core/DomainHelper.h"
#include "sdk/core/ORQService.h"

namespace orq {

void ORQTime::GetUTCTime(std::function<void(DateTime)> onSuccess, std::function<void(const std::string&)> onFail) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  if (service->IsLoggedIn()) {
    if (onSuccess) onSuccess(TicksToDateTime(service->GetUTCTimeInTicks()));
    return;
  }
  SuccessCallback<std::string> success = [onSuccess](std::optional<std::string> text) {
    if (!text) return;
    int64_t ticks = 0;
    auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), ticks);
    // The whole text must be one number: "123x" stops early at p, and an overflowing value sets
    // ec.
    if (ec != std::errc{} || p != text->data() + text->size() || text->empty()) return;
    if (onSuccess) onSuccess(TicksToDateTime(ticks));
  };
  ErrorCallback error = [onFail](int64_t, const std::string& message) {
    if (onFail) onFail(message);
  };
  try {
    RequestInfo request(DomainHelper::FormatUrl(DomainHelper::domainORQ, "/api/time/utctime"), "GET");
    // forceAuthen stays false because SendRequest would otherwise end without a callback when
    // logged out, which is the case here.
    service->StartRequest<std::string>(std::move(request), success, error, false);
  } catch (const std::exception& e) {
    error(0, e.what());
  }
}

}  // namespace orq
