// The log form of a request, shared by the desktop and the browser clients.
#include <strings.h>

#include "platform/net/HttpClient.h"

namespace plat {

// Builds one line from the method, URL, headers and the size of the payload, but not its content.
// A form shows as POST whatever method holds, since that is how it is sent.
std::string HttpClient::Describe(const HttpRequest& req) {
  std::string out = (req.multipart.empty() ? req.method : std::string("POST")) + " " + req.url;
  if (!req.headers.empty()) {
    out += " [";
    bool first = true;
    for (const auto& [k, v] : req.headers) {
      if (!first) out += ", ";
      first = false;
      // Header names are case-insensitive, so "cookie" must match too. The name stays in the log;
      // only the credential value is replaced.
      bool secret = strcasecmp(k.c_str(), "Authorization") == 0 || strcasecmp(k.c_str(), "Proxy-Authorization") == 0 ||
                    strcasecmp(k.c_str(), "Cookie") == 0;
      out += k + ": " + (secret ? std::string("<hidden>") : v);
    }
    out += "]";
  }
  // The form is tested first because a request with parts ignores its body.
  if (!req.multipart.empty()) out += " multipart " + std::to_string(req.multipart.size()) + " parts";
  else if (!req.body.empty()) out += " " + std::to_string(req.body.size()) + " bytes";
  return out;
}

}  // namespace plat
