#pragma once

#include <string>
#include <string_view>

namespace httplib {
struct Response;
}

namespace orq_server {

// Reply bodies as the client expects them: each endpoint its own raw body,
// failures with the error record {"StatusCode": s, "Message": m}.
class Reply {
 public:
  static void Json(httplib::Response& res, const std::string& body, int status = 200);
  static void Text(httplib::Response& res, const std::string& text, int status = 200);
  static void Error(httplib::Response& res, int status, std::string_view message);
  static std::string ErrorBody(int status, std::string_view message);
};

}  // namespace orq_server
