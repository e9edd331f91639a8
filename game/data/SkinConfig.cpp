/*
 * Converts the skin table to and from JSON. The table holds shared pointers, so the list functions
 * are written by hand: writing goes through each pointer, and reading builds plain records first
 * and then wraps them.
 */
#include "game/data/SkinConfig.h"

#include "platform/system/Json.h"

namespace game {

PLAT_JSON_RECORD(SkinDataConfig, id, nameSkin, price, type, numberAds, point)

void to_json(::nlohmann::ordered_json& j, const SkinConfig& v) {
  j = ::nlohmann::ordered_json::object();
  auto& list = j["listSkinConfig"] = ::nlohmann::ordered_json::array();
  for (const auto& skin : v.listSkinConfig) {
    // An empty pointer is written as JSON null, so the later skins keep their positions.
    list.push_back(skin ? plat::json::ToValue(*skin) : ::nlohmann::ordered_json());
  }
}

void from_json(const ::nlohmann::ordered_json& j, SkinConfig& v) {
  plat::json::detail::RequireObject(j, "SkinConfig");
  // Reading into a local list leaves `v` as it was if a field throws.
  std::vector<SkinDataConfig> skins;
  plat::json::detail::ReadField(j, "listSkinConfig", skins);
  v.listSkinConfig.clear();
  v.listSkinConfig.reserve(skins.size());
  for (auto& skin : skins) v.listSkinConfig.push_back(std::make_shared<SkinDataConfig>(std::move(skin)));
}

}  // namespace game
