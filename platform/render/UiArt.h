#pragma once
// Interface art: "panel", "panel_inner", "ribbon", buttons "button_<colour>" (green, blue,
// red, yellow, purple, gray) and "button_round_<colour>", icons "icon_<name>", mission icons
// "Mission_0" .. "Mission_6", rewards "reward_coin", "reward_skin", "reward_heart", "toggle_on",
// "toggle_off", "slider_track", "slider_fill", "slider_handle", "field", "star", "hand".
namespace plat {

class SpriteLibrary;

class UiArt {
 public:
  static void Register(SpriteLibrary& lib);
};

}  // namespace plat
