#pragma once
// The one persistent audio component: a music source and four sound channels that obey the
// saved sound and music settings. Clips are named by their fields.
#include <string>

#include "game/play/SoundChannel.h"
#include "platform/engine/Component.h"

namespace game {

class SoundSource;

using TypeAudio = SoundChannel;

class AudioManager : public plat::Component, public ISoundPlayer {
 public:
  static inline AudioManager* Instance = nullptr;

  SoundSource* audioMusic = nullptr;
  SoundSource* playerAudio = nullptr;
  SoundSource* objectAudio = nullptr;
  SoundSource* systemAudio = nullptr;
  SoundSource* winLoseAudio = nullptr;

  std::string BGM_home = "BGM_home";
  std::string BGM_ingame = "BGM_ingame";
  std::string sfx_base_button = "sfx_base_button";
  std::string sfx_popup_on_off = "sfx_popup_on_off";
  std::string sfx_shop_on = "sfx_shop_on";
  std::string sfx_collect_coins = "sfx_collect_coins";
  std::string sfx_item_select = "sfx_item_select";
  std::string sfx_transition = "sfx_transition";
  std::string sfx_win = "sfx_win";
  std::string sfx_Lose = "sfx_Lose";
  std::string sfx_vurl_atk_kungfu = "sfx_vurl_atk_kungfu";
  std::string sfx_vurl_die = "sfx_vurl_die";
  std::string sfx_vurl_walk = "sfx_vurl_walk";
  std::string sfx_vurlet_chirping = "sfx_vurlet_chirping";
  std::string sfx_collect_item = "sfx_collect_item";
  std::string sfx_item_purchase = "sfx_item_purchase";
  std::string sfx_enemy_die = "sfx_enemy_die";
  std::string sfx_dog_bite = "sfx_dog_bite";
  std::string sfx_wolf_dog_die = "sfx_wolf_dog_die";
  std::string sfx_wolf_atk = "sfx_wolf_atk";
  std::string sfx_ferret_atk = "sfx_ferret_atk";
  std::string sfx_fox_attack = "sfx_fox_attack";
  std::string sfx_fox_dead = "sfx_fox_dead";
  std::string sfx_snake_atk = "sfx_snake_atk";
  std::string sfx_dragon_roar_fireball = "sfx_dragon_roar_fireball";

  SoundSource* Channel(TypeAudio typeAudio) const;

  void PlaySound(const std::string& clip, TypeAudio typeAudio, bool isLoop) override;
  void PlayBackgroundMusic(const std::string& clip);

  // The sound toggles of the settings and the gameplay screen.
  void MuteSounds(bool mute);  // player, object and system channels
  void MuteMusic(bool mute);

  void Awake() override;
  void OnDestroy() override;

 private:
  SoundSource* MakeSource(const char* name);
};

}  // namespace game
