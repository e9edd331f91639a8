#include "sdk/core/UriExtension.h"

#include <cctype>

namespace orq {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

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
  std::string host = uri.host().find(':') != std::string::npos ? "[" + uri.host() + "]" : uri.host();
  std::string port = uri.port() > 0 ? ":" + std::to_string(uri.port()) : "";
  return uri.scheme() + "://" + host + port + uri.path();
}

std::string UriExtension::EscapeDataString(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string UriExtension::UnescapeDataString(std::string_view value, bool plusAsSpace) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '%' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 && HexValue(value[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2])));
      i += 2;
    } else if (c == '+' && plusAsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace orq
