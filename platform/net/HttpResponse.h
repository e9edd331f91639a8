#pragma once
#include <strings.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

struct HttpResponse {
  long status = 0;  // 0: no reply (connect failure, time-out, abort, size cap)
  std::string body;
  // Transport error text: curl's message when status is 0, the status line
  // ("HTTP/1.1 404 Not Found") for status >= 400, "" otherwise.
  std::string error;
  std::vector<std::pair<std::string, std::string>> headers;  // of the final response
  std::string reason;  // reason phrase of the status line ("Not Found"; empty on HTTP/2)

  bool ok() const { return status >= 200 && status < 300; }
  // Case-insensitive; "" when absent.
  std::string Header(std::string_view name) const {
    for (const auto& [k, v] : headers)
      if (k.size() == name.size() && strncasecmp(k.data(), name.data(), name.size()) == 0) return v;
    return {};
  }
};

}  // namespace plat
