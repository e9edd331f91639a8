/*
 * Fills an HTTP response with a status, a body and a UTF-8 content type. Error goes through
 * ErrorBody and Json, so the status appears both on the response and in its record.
 */
#include "server/routes/Reply.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace orq_server {

void Reply::Json(httplib::Response& res, const std::string& body, int status) {
  res.status = status;
  res.set_content(body, "application/json; charset=utf-8");
}

void Reply::Text(httplib::Response& res, const std::string& text, int status) {
  res.status = status;
  res.set_content(text, "text/plain; charset=utf-8");
}

void Reply::Error(httplib::Response& res, int status, std::string_view message) {
  Json(res, ErrorBody(status, message), status);
}

std::string Reply::ErrorBody(int status, std::string_view message) {
  nlohmann::ordered_json j = {{"StatusCode", status}, {"Message", std::string(message)}};
  // Replaces invalid UTF-8, so that reporting an error can't throw because of its message.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq_server
