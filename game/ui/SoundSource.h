#pragma once
// One audio source: a clip by name, mute and loop flags. The front end's mixer plays what the
// sources say; headless runs only keep the state.
#include <string>

#include "platform/engine/Component.h"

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

  // Clip lengths in seconds, for sources that stop by themselves (0: unknown, plays until stopped).
  float clipSeconds = 0;
  void Update() override;

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  int plays_ = 0;
};

}  // namespace game
