/*
 * Fills a Campaign from the JSON text of a reply, field by field.
 */
#include "sdk/ads/Campaign.h"

#include "platform/system/Json.h"

namespace orq {

void ReadEngineJson(std::string_view text, Campaign& out) {
  const auto j = plat::json::ParseObject(text);
  plat::json::ReadLenient(j, "id", out.id);
  plat::json::ReadLenient(j, "pknId", out.pknId);
  if (auto it = j.find("ads"); it != j.end() && it->is_array()) {
    for (const auto& a : *it) {
      AdsItem item;
      // An entry that is no object still becomes an item with default values, so the added items
      // match the array in length and order.
      if (a.is_object()) {
        plat::json::ReadLenient(a, "type", item.type);
        plat::json::ReadLenient(a, "url", item.url);
        plat::json::ReadLenient(a, "name", item.name);
        plat::json::ReadLenient(a, "installLink", item.installLink);
      }
      out.ads.push_back(std::move(item));
    }
  }
}

}  // namespace orq
