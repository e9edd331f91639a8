#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpClient.h"
#include "sdk/core/Uri.h"

namespace orq {

// Fields of a multipart form: text fields (fileName empty) and files.
using FormData = std::vector<plat::HttpRequest::Part>;

// One backend request: URL, method, body, content type, time-out.
class RequestInfo {
 public:
  static constexpr const char* JSON_CONTENT_TYPE = "application/json";
  static constexpr const char* MESSAGE_PACK_CONTENT_TYPE = "application/x-msgpack";
  // Replies are capped so a broken or hostile server cannot exhaust memory.
  static constexpr size_t MAX_RESPONSE_BYTES = 2u << 20;
  // Client time-out of the background sender (the SDK sets none of its own).
  static constexpr double BACKGROUND_TIMEOUT_SECONDS = 30;

  using Callback = std::function<void(const std::string&)>;

  // Throws std::invalid_argument for text that is not an absolute URL, and for
  // plain http:// to anything but a loopback host.
  RequestInfo(std::string_view apiUrl, std::string method, Callback callback = {});

  Uri uri;
  std::string method;
  Callback callback;
  std::string bodyRaw;
  std::string contentType = JSON_CONTENT_TYPE;
  int32_t timeout = 5;

  void SetTimeout(int32_t secondTimeout) { timeout = secondTimeout; }
  void SetContentType(std::string type) { contentType = std::move(type); }
  void SetMessagePackContentType() { contentType = MESSAGE_PACK_CONTENT_TYPE; }
  void SetBodyRaw(std::string bytes) { bodyRaw = std::move(bytes); }

  plat::HttpRequest ToEngineRequest(const std::string& token) const;
  plat::HttpRequest ToMultiPartRequest(const FormData& formData, const std::string& token) const;
  plat::HttpRequest ToHttpRequestMessage(const std::string& token) const;
  // The body as text when it is JSON (exact content type match), else "".
  std::string GetDataString() const;

  // Throws unless the URL is https, or http to a loopback host.
  static void CheckTransportSecurity(const Uri& uri);
};

}  // namespace orq
