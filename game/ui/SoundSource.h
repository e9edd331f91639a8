#pragma once
// One of the audio manager's channels: the game names its clips (BGM_home, sfx_win, ...) and
// this source plays the matching synthesised clip through the platform's AudioSource on the
// same object, keeping mute and loop in step.
#include <string>

#include "platform/engine/Component.h"

namespace plat {
class AudioSource;
}  // namespace plat

namespace game {

class SoundSource : public plat::Component {
 public:
  std::string clip;
  bool mute = false;
  bool loop = false;

  void Play();  // from the start
  void Stop();
  bool isPlaying() const;
  int playCount() const { return plays_; }  // starts since creation

  void Awake() override;
  void LateUpdate() override;

  plat::AudioSource* source() const { return source_; }
  // The synthesised clip a game clip name plays ("" = silence).
  static std::string SynthClip(const std::string& gameClip);

 private:
  plat::AudioSource* source_ = nullptr;
  int plays_ = 0;
};

}  // namespace game
