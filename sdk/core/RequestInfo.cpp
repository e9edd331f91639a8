/*
 * Builds the HTTP client's request from one URL, method and body. The constructor parses the URL
 * and checks its scheme before any request can be built. The three builders are const and copy
 * what they need, so one object can produce several requests; they differ in time-outs and in when
 * a Content-Type is sent.
 */
#include "sdk/core/RequestInfo.h"

#include <stdexcept>

namespace orq {

RequestInfo::RequestInfo(std::string_view apiUrl, std::string methodIn, Callback callbackIn)
    : uri(apiUrl), method(std::move(methodIn)), callback(std::move(callbackIn)) {
  CheckTransportSecurity(uri);
}

void RequestInfo::CheckTransportSecurity(const Uri& u) {
  if (u.scheme() == "https") return;
  if (u.scheme() == "http") {
    if (Uri::IsLoopbackHost(u.host())) return;
    throw std::invalid_argument("Refusing plain http:// to non-loopback host '" + u.host() +
                                "': backend addresses must use https://");
  }
  throw std::invalid_argument("Unsupported URL scheme '" + u.scheme() + "' (only https://, or http:// on loopback)");
}

plat::HttpRequest RequestInfo::ToEngineRequest(const std::string& token) const {
  plat::HttpRequest req;
  req.method = method;
  req.url = uri.ToString();
  req.timeoutSeconds = timeout;
  req.connectTimeoutSeconds = timeout;
  req.maxResponseBytes = MAX_RESPONSE_BYTES;
  if (!bodyRaw.empty()) req.body = bodyRaw;
  if (!token.empty()) req.headers.emplace_back("Authorization", "Bearer " + token);
  // Sent even when the body is empty, unlike in ToHttpRequestMessage.
  req.headers.emplace_back("Content-Type", contentType);
  return req;
}

// Ignores method and bodyRaw. No Content-Type is added, because a multipart one must name the part
// boundary, which is not known here.
plat::HttpRequest RequestInfo::ToMultiPartRequest(const FormData& formData, const std::string& token) const {
  plat::HttpRequest req;
  req.method = "POST";
  req.url = uri.ToString();
  req.timeoutSeconds = timeout;
  req.connectTimeoutSeconds = timeout;
  req.maxResponseBytes = MAX_RESPONSE_BYTES;
  req.multipart = formData;
  if (!token.empty()) req.headers.emplace_back("Authorization", "Bearer " + token);
  return req;
}

plat::HttpRequest RequestInfo::ToHttpRequestMessage(const std::string& token) const {
  plat::HttpRequest req;
  req.method = method;
  req.url = uri.ToString();
  // The fixed background limit replaces the timeout field.
  req.timeoutSeconds = BACKGROUND_TIMEOUT_SECONDS;
  req.maxResponseBytes = MAX_RESPONSE_BYTES;
  if (!bodyRaw.empty()) {
    req.body = bodyRaw;
    req.headers.emplace_back("Content-Type", contentType);
  }
  if (!token.empty()) req.headers.emplace_back("Authorization", "Bearer " + token);
  return req;
}

std::string RequestInfo::GetDataString() const {
  // The match is exact: "application/json; charset=utf-8" yields "".
  if (!bodyRaw.empty() && contentType == JSON_CONTENT_TYPE) return bodyRaw;
  return "";
}

}  // namespace orq
