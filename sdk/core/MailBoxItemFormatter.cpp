/*
 * Parses a mail list reply and converts its elements to mails in array order.
 */
#include "sdk/core/MailBoxItemFormatter.h"

#include <stdexcept>

#include "platform/system/Json.h"

namespace orq {

std::optional<std::vector<MailBoxItem>> MailBoxItemFormatter::Deserialize(std::string_view bytes) {
  std::vector<MailBoxItem> items;
  if (bytes.empty()) return items;
  auto j = plat::json::Value::parse(bytes.begin(), bytes.end());
  if (!j.is_array()) throw std::runtime_error("JSON value is not an array");
  for (const auto& element : j) {
    // An element that is not an object, such as null, still adds a default mail, so positions
    // match the array.
    MailBoxItem item;
    if (element.is_object()) ReadEngineJson(element.dump(), item);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace orq
