/*
 * Turns newsletter actions into requests to the service and their text replies into callbacks.
 * Each public method builds a path with the escaped e-mail address and passes it to Send, which
 * starts the request. The three changing calls judge the reply through ExactOne, while the status
 * query parses it as a number.
 */
#include "sdk/analytics/ORQSendy.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

#include "sdk/core/DomainHelper.h"
#include "sdk/core/UriExtension.h"

namespace orq {

namespace {

// Exactly "1" is success; any other reply is a refusal (200, "").
SuccessCallback<std::string> ExactOne(std::function<void()> onSuccess, ErrorCallback onFail) {
  return [onSuccess, onFail](std::optional<std::string> text) {
    if (text && *text == "1") {
      if (onSuccess) onSuccess();
    } else if (onFail) {
      onFail(200, "");
    }
  };
}

// Without a service no callback runs. An exception while the request is built or started is logged
// and does not reach the caller.
void Send(const std::string& method, const std::string& path, std::optional<std::string> body,
          SuccessCallback<std::string> onSuccess, ErrorCallback onFail) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  try {
    RequestInfo request(DomainHelper::FormatUrl(DomainHelper::domainORQ, path), method);
    if (body) request.SetBodyRaw(std::move(*body));
    service->StartRequest<std::string>(std::move(request), std::move(onSuccess), std::move(onFail), true);
  } catch (const std::exception& e) {
    service->LogException(e);
  }
}

// Escaping keeps characters such as '/' or '?' in the address from changing the path.
std::string Segment(const std::string& email) { return UriExtension::EscapeDataString(email); }

}  // namespace

void ORQSendy::Subscribe(const std::string& email, const std::string& name,
                         const std::optional<CustomFields>& customFields, std::function<void()> onSuccess,
                         ErrorCallback onFail) {
  std::string path = "/api/sendy/subscribe/" + Segment(email);
  if (!name.empty()) path += "?name=" + UriExtension::EscapeDataString(name);
  std::optional<std::string> body;
  // No custom fields means no body at all, whereas an empty map still sends "{}".
  if (customFields) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : *customFields) j[key] = value;
    // Invalid UTF-8 is replaced instead of throwing. That matters because this runs outside the
    // try block in Send, so an exception would reach the caller.
    body = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  // onFail is copied into ExactOne and passed on again, as it serves both a refused reply and a
  // failed request.
  Send("POST", path, std::move(body), ExactOne(std::move(onSuccess), onFail), onFail);
}

void ORQSendy::UnSubscribe(const std::string& email, std::function<void()> onSuccess, ErrorCallback onFail) {
  Send("GET", "/api/sendy/unsubscribe/" + Segment(email), std::nullopt, ExactOne(std::move(onSuccess), onFail), onFail);
}

void ORQSendy::Delete(const std::string& email, std::function<void()> onSuccess, ErrorCallback onFail) {
  Send("GET", "/api/sendy/subscribers/delete/" + Segment(email), std::nullopt, ExactOne(std::move(onSuccess), onFail),
       onFail);
}

void ORQSendy::CheckSubscribeStatus(const std::string& email, std::function<void(SendySubscribedStatus)> onComplete,
                                    ErrorCallback onFail) {
  Send(
      "GET", "/api/sendy/subscribers/status/" + Segment(email), std::nullopt,
      [onComplete](std::optional<std::string> text) {
        // A missing reply becomes empty text and so ends in the same exception as a malformed one.
        const std::string s = text.value_or("");
        int32_t value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // Thrown inside the success handler: the pipeline reports (500, reason).
        if (s.empty() || ec != std::errc{} || end != s.data() + s.size())
          throw std::runtime_error("subscription status is not an integer: " + s);
        if (onComplete) onComplete(static_cast<SendySubscribedStatus>(value));
      },
      onFail);
}

}  // namespace orq
