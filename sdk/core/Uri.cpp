/*
 * Splits an absolute URL into scheme, host, port, path and query, and recognises loopback hosts.
 * The constructor works from left to right on views of the input and throws at the first bad part,
 * so a half-parsed object never reaches the caller. The full text is kept unchanged beside the
 * parts.
 */
#include "sdk/core/Uri.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace orq {

namespace {

std::string Lower(std::string_view s) {
  std::string r(s);
  // The unsigned char parameter matters, since std::tolower is undefined for negative char values
  // other than EOF.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

[[noreturn]] void Fail(std::string_view text, std::string_view why) {
  throw std::invalid_argument("Invalid URI '" + std::string(text) + "': " + std::string(why));
}

}  // namespace

Uri::Uri(std::string_view text) : text_(text) {
  auto sep = text.find("://");
  if (sep == std::string_view::npos || sep == 0) Fail(text, "not an absolute URL");
  scheme_ = Lower(text.substr(0, sep));
  if (!std::all_of(scheme_.begin(), scheme_.end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
    Fail(text, "bad scheme");
  std::string_view rest = text.substr(sep + 3);
  auto authEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authEnd);
  std::string_view tail = authEnd == std::string_view::npos ? std::string_view{} : rest.substr(authEnd);
  // User info ends at the last "@" and is dropped from the host; it stays only in text_.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  if (authority.empty()) Fail(text, "missing host");
  std::string_view portText;
  // Bracketed hosts are handled first because an IPv6 address contains colons, which the port
  // search below would misread.
  if (authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) Fail(text, "unclosed IPv6 host");
    host_ = Lower(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') Fail(text, "bad authority");
      portText = after.substr(1);
    }
  } else {
    auto colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      authority = authority.substr(0, colon);
    }
    host_ = Lower(authority);
  }
  if (host_.empty()) Fail(text, "missing host");
  for (unsigned char c : host_)
    if (std::isspace(c) || c < 0x20) Fail(text, "bad host");
  // "host:" with nothing after the colon counts as no port and leaves port_ at -1. Otherwise the
  // number must use up the whole text, so "80a" fails, as do 0 and 65536.
  if (!portText.empty()) {
    int p = 0;
    auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), p);
    if (ec != std::errc{} || ptr != portText.data() + portText.size() || p <= 0 || p > 65535) Fail(text, "bad port");
    port_ = p;
  }
  // The fragment goes before the search for "?", so the "?" in "/a#b?c" does not start a query.
  if (auto hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
  auto q = tail.find('?');
  path_ = std::string(tail.substr(0, q));
  if (path_.empty()) path_ = "/";
  if (q != std::string_view::npos) {
    // Tells "/a?" from "/a", which both have an empty query_.
    hasQuery_ = true;
    query_ = std::string(tail.substr(q + 1));
  }
}

// Compares text only and resolves no names. "127.0.0.1.example.com" is refused because "example"
// is not a number of at most three digits.
bool Uri::IsLoopbackHost(std::string_view host) {
  std::string h = Lower(host);
  if (!h.empty() && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  if (h == "localhost" || h == "::1" || h == "0:0:0:0:0:0:0:1") return true;
  // Dotted IPv4 in 127.0.0.0/8: four decimal octets, the first 127.
  int parts = 0;
  size_t pos = 0;
  int first = -1;
  // The <= gives a trailing dot one more round: "127.0.0.1." then has an empty last part and is
  // refused, where < would accept it.
  while (pos <= h.size()) {
    size_t dot = h.find('.', pos);
    std::string_view part(h.data() + pos, (dot == std::string::npos ? h.size() : dot) - pos);
    int v = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (part.empty() || part.size() > 3 || ec != std::errc{} || ptr != part.data() + part.size() || v > 255) return false;
    if (parts == 0) first = v;
    ++parts;
    if (dot == std::string::npos) break;
    pos = dot + 1;
  }
  return parts == 4 && first == 127;
}

}  // namespace orq
