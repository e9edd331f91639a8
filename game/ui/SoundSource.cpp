/*
 * Turns a game clip name into a synthesised one and drives the AudioSource found or added on the
 * same object. Awake sets source_; until then Play only counts, Stop does nothing and isPlaying is
 * false. The clip and loop fields are read at Play, while mute is also copied in LateUpdate.
 */
#include "game/ui/SoundSource.h"

#include <map>

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace game {

std::string SoundSource::SynthClip(const std::string& gameClip) {
  static const std::map<std::string, std::string> table{
      {"BGM_home", "music_home"},
      {"BGM_ingame", "music_ingame"},
      {"sfx_base_button", "click"},
      {"sfx_popup_on_off", "popup"},
      {"sfx_shop_on", "popup"},
      {"sfx_collect_coins", "coin"},
      {"sfx_item_select", "select"},
      {"sfx_transition", "transition"},
      {"sfx_win", "win"},
      {"sfx_Lose", "lose"},
      {"sfx_vurl_atk_kungfu", "hit"},
      {"sfx_vurl_die", "hero_die"},
      {"sfx_vurl_walk", "walk"},
      {"sfx_vurlet_chirping", "chirp"},
      {"sfx_collect_item", "power_up"},
      {"sfx_item_purchase", "purchase"},
      {"sfx_enemy_die", "enemy_die"},
      {"sfx_dog_bite", "hit"},
      {"sfx_wolf_dog_die", "enemy_die"},
      {"sfx_wolf_atk", "hit"},
      {"sfx_ferret_atk", "hit"},
      {"sfx_fox_attack", "hit"},
      {"sfx_fox_dead", "enemy_die"},
      {"sfx_snake_atk", "hit"},
      {"sfx_dragon_roar_fireball", "whoosh"},
  };
  // A name without an entry passes through unchanged: "sfx_dog_bite" gives "hit", but "click"
  // stays "click".
  auto it = table.find(gameClip);
  return it != table.end() ? it->second : gameClip;
}

void SoundSource::Awake() {
  source_ = GetComponent<plat::AudioSource>();
  if (source_ == nullptr) source_ = gameObject()->AddComponent<plat::AudioSource>();
}

void SoundSource::Play() {
  // Counted before the null check, so playCount() includes starts that had no source to play on.
  ++plays_;
  if (source_ == nullptr) return;
  source_->clip = SynthClip(clip);
  source_->loop = loop;
  source_->mute = mute;
  source_->Play();
}

void SoundSource::Stop() {
  if (source_ != nullptr) source_->Stop();
}

bool SoundSource::isPlaying() const { return source_ != nullptr && source_->isPlaying(); }

void SoundSource::LateUpdate() {
  // Lets a mute change reach a clip that is already playing; a new clip or loop value waits for
  // the next Play.
  if (source_ != nullptr) source_->mute = mute;
}

}  // namespace game
