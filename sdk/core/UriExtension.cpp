/*
 * Reads single values from a parsed Uri's query, rebuilds the address without its query, and
 * passes percent-coding on to plat::Url.
 */
#include "sdk/core/UriExtension.h"

#include "platform/net/Url.h"

namespace orq {

// Walks the pairs from the left and returns the first match. Names are decoded before comparing,
// and a pair splits at its first "=", so "a=b=c" yields "b=c" for "a". A bare "a" yields "", not
// none.
std::optional<std::string> UriExtension::GetQueryParamValue(const Uri& uri, std::string_view queryParam) {
  std::string_view q = uri.query();
  while (!q.empty()) {
    auto amp = q.find('&');
    std::string_view pair = q.substr(0, amp);
    auto eq = pair.find('=');
    std::string name = UnescapeDataString(pair.substr(0, eq), true);
    if (name == queryParam)
      return eq == std::string_view::npos ? std::string() : UnescapeDataString(pair.substr(eq + 1), true);
    if (amp == std::string_view::npos) break;
    q = q.substr(amp + 1);
  }
  return std::nullopt;
}

std::string UriExtension::GetQuery(const Uri& uri) { return uri.query(); }

std::string UriExtension::GetBaseUrl(const Uri& uri) {
  // Uri stores IPv6 hosts without brackets; they are put back so that the address's colons are not
  // taken for a port.
  std::string host = uri.host().find(':') != std::string::npos ? "[" + uri.host() + "]" : uri.host();
  std::string port = uri.port() > 0 ? ":" + std::to_string(uri.port()) : "";
  return uri.scheme() + "://" + host + port + uri.path();
}

std::string UriExtension::EscapeDataString(std::string_view value) { return plat::Url::Encode(value); }

std::string UriExtension::UnescapeDataString(std::string_view value, bool plusAsSpace) {
  return plat::Url::Decode(value, plusAsSpace);
}

}  // namespace orq
