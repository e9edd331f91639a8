/*
 * Turns reply bytes into text or a list of mails and hands out the formatters for login and mail
 * replies. The resolver creates its two formatters once and returns the same shared instances on
 * every call.
 */
#include "sdk/core/ResponseFormatters.h"

#include <stdexcept>

#include "platform/system/Json.h"

namespace orq {

// Decodes each sequence to its code point, because a correct bit pattern alone is not enough. For
// example, C0 80 has a valid shape but decodes to 0, which is below 0x80 and so overlong;
// surrogates and values above 0x10FFFF are refused too.
bool StringFormatter::IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
    else return false;
    // i + n is the index of the last continuation byte, so a sequence cut off by the end of the
    // text stops here before any read past it.
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// A value is returned in every case, so callers cannot tell an empty reply from invalid UTF-8.
std::optional<std::string> StringFormatter::Deserialize(std::string_view bytes) {
  if (bytes.empty() || !IsValidUtf8(bytes)) return std::string();
  return std::string(bytes);
}

std::optional<std::vector<MailBoxItem>> MailBoxItemFormatter::Deserialize(std::string_view bytes) {
  std::vector<MailBoxItem> items;
  if (bytes.empty()) return items;
  auto j = plat::json::Value::parse(bytes.begin(), bytes.end());
  if (!j.is_array()) throw std::runtime_error("JSON value is not an array");
  for (const auto& element : j) {
    MailBoxItem item;
    // An element that is not an object still adds a default mail, which keeps positions equal to
    // those in the reply.
    if (element.is_object()) ReadEngineJson(element.dump(), item);
    items.push_back(std::move(item));
  }
  return items;
}

JsonResonseResolver::JsonResonseResolver()
    : loginResponseJsonFormatter(std::make_shared<JsonFormatter<LoginResponse>>()),
      mailboxFormmater(std::make_shared<MailBoxItemFormatter>()) {}

std::shared_ptr<IResponseFormatter<LoginResponse>> JsonResonseResolver::GetLoginResponseFormatter() {
  return loginResponseJsonFormatter;
}

std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> JsonResonseResolver::GetMailBoxResponseFormatter() {
  return mailboxFormmater;
}

}  // namespace orq
