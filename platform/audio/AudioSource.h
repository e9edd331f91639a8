#pragma once
// A sound source on an object: one clip (SoundSynth key), looping or not, with volume and
// mute. A muted source keeps playing silently. Without a device the playing state is kept
// by the engine's real-time clock, so game logic asking isPlaying() behaves the same.
#include <string>

#include "platform/engine/Component.h"

namespace plat {

class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool mute = false;
  bool playOnAwake = false;

  void Play();                   // restarts `clip` from its start
  void Stop();
  void PlayOneShot(const std::string& clipKey, float volumeScale = 1);  // over whatever plays
  bool isPlaying() const;
  const std::string& playingClip() const { return playing_; }

  void Awake() override;
  void LateUpdate() override;    // volume and mute changes reach the device
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyVolume() const;
  int channel_ = -1;
  std::string playing_;
  bool looping_ = false;
  double startedAt_ = 0, length_ = 0;
};

}  // namespace plat
