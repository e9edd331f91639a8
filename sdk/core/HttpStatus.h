#pragma once
#include <string>

#include "platform/net/HttpClient.h"

namespace orq {

class HttpStatus {
 public:
  // "Not Found" for 404; "" for unknown codes.
  static std::string ReasonPhrase(long status);
  // The transport's own error text, or "HTTP/1.1 404 Not Found" for a status
  // reply, or a connection failure text when nothing came back.
  static std::string TransportErrorText(const plat::HttpResponse& response);
};

}  // namespace orq
