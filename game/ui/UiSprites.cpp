/*
 * Maps the keys used by screens to pictures in the sprite library, through one table built on
 * first use. Resolve answers for a single key, while Register gives the library an alias for the
 * table keys that resolve. The library must hold its pictures before Register runs, since a
 * missing target gets no alias, or hero_0 if the key is a skin.
 */
#include "game/ui/UiSprites.h"

#include <map>
#include <utility>

#include "platform/render/SpriteLibrary.h"

namespace game {

namespace {

// Ids 0 to 63 get table entries; skin_64 has none, so Resolve treats it as a plain library name.
constexpr int kSkinIds = 64;
constexpr int kMissionKinds = 7;

const std::map<std::string, std::string>& Table() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> t{
        {"bg_menu", "bg_1"},          {"bg_splash", "bg_2"},         {"button_orange", "button_yellow"},
        {"button_plus", "icon_plus"}, {"button_close", "icon_close"}, {"icon_ad", "icon_ads"},
        {"icon_skin", "hero_0"},      {"icon_broken", "star_empty"},  {"counter", "field"},
        {"dim", "white"},             {"dropdown", "field"},          {"panel_small", "panel_inner"},
        {"tile", "panel_inner"},      {"tile_glow", "glow"},          {"tile_outline", "glow"},
        {"pedestal", "tower_base"},   {"check", "icon_check"},        {"key", "ob_5"},
        {"coin_burst", "glow"},       {"coin_pile", "reward_coin"},   {"logo", "tg_2"},
        {"stage", "floor_stone"},     {"stars", "star"},              {"rays", "glow"},
        {"badge_new", "ribbon"},      {"bar_back", "slider_track"},   {"bar_fill", "slider_fill"},
        {"tower_player", "tower_base"}};
    for (int i = 0; i < kMissionKinds; ++i) t["mission_" + std::to_string(i)] = "Mission_" + std::to_string(i);
    for (int id = 0; id < kSkinIds; ++id) t["skin_" + std::to_string(id)] = "hero_" + std::to_string(id);
    return t;
  }();
  return table;
}

}  // namespace

std::string UiSprites::Resolve(const std::string& screenKey) {
  plat::SpriteLibrary& lib = plat::SpriteLibrary::Get();
  auto it = Table().find(screenKey);
  // A table entry wins over a library sprite of the same name: if its target is missing, the key
  // itself is not tried.
  if (it != Table().end()) {
    if (lib.Has(it->second)) return it->second;
    // A skin without its own picture wears the default look.
    if (screenKey.rfind("skin_", 0) == 0) return "hero_0";
    return "";
  }
  return lib.Has(screenKey) ? screenKey : "";
}

void UiSprites::Register() {
  plat::SpriteLibrary& lib = plat::SpriteLibrary::Get();
  // Numbered skin keys are resolved and aliased on every call, even when the library has them;
  // other keys it already has are skipped.
  for (const auto& [key, target] : Table()) {
    // Names the library already has (skin names such as skin_knight) stay as they are.
    if (lib.Has(key) && key.rfind("skin_", 0) != 0) continue;
    const std::string resolved = Resolve(key);
    if (!resolved.empty()) lib.Alias(key, resolved);
  }
}

}  // namespace game
