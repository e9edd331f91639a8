/*
 * Supplies readable text for HTTP replies: a table of status phrases, and an error line that
 * prefers the transport's own text, then a connection message, then a status line. ORQService
 * passes that line to error callbacks and logs when the reply body gives no message.
 */
#include "sdk/core/HttpStatus.h"

namespace orq {

std::string HttpStatus::ReasonPhrase(long status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 600: return "Maintenance";
  }
  return "";
}

std::string HttpStatus::TransportErrorText(const plat::HttpResponse& response) {
  if (!response.error.empty()) return response.error;
  // Status 0 means that no reply arrived, so there is no status line to build.
  if (response.status == 0) return "Cannot connect to destination host";
  std::string phrase = ReasonPhrase(response.status);
  // A status without a phrase, such as 599, gives "HTTP/1.1 599" with no trailing space.
  return "HTTP/1.1 " + std::to_string(response.status) + (phrase.empty() ? "" : " " + phrase);
}

}  // namespace orq
