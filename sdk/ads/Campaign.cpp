#include "sdk/ads/Campaign.h"

#include "sdk/core/JsonRead.h"

namespace orq {

void ReadEngineJson(std::string_view text, Campaign& out) {
  const auto j = jsonread::ParseObject(text);
  jsonread::Read(j, "id", out.id);
  jsonread::Read(j, "pknId", out.pknId);
  if (auto it = j.find("ads"); it != j.end() && it->is_array()) {
    for (const auto& a : *it) {
      AdsItem item;
      if (a.is_object()) {
        jsonread::Read(a, "type", item.type);
        jsonread::Read(a, "url", item.url);
        jsonread::Read(a, "name", item.name);
        jsonread::Read(a, "installLink", item.installLink);
      }
      out.ads.push_back(std::move(item));
    }
  }
}

}  // namespace orq
