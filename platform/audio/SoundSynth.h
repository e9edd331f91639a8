#pragma once
// The game's sounds, made by code at start-up: a looping chiptune for the menu and one for
// the levels, and the effects, as mono 16-bit samples. Clip keys:
//   "music_home", "music_ingame", "click", "popup", "coin", "hit", "enemy_die", "hero_die",
//   "eat", "power_up", "key", "unlock", "teleport", "trap", "win", "lose", "chirp", "whoosh",
//   "walk", "select", "transition", "purchase".
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class SoundSynth {
 public:
  static constexpr int kSampleRate = 22050;

  static std::vector<std::string> Keys();
  static bool Has(const std::string& key);
  static bool IsMusic(const std::string& key);
  // Samples of a clip (empty for an unknown key). Same samples on every run.
  static std::vector<int16_t> Make(const std::string& key);
  // A complete RIFF/WAVE file of the samples.
  static std::vector<uint8_t> Wav(const std::vector<int16_t>& samples, int sampleRate = kSampleRate);
};

}  // namespace plat
