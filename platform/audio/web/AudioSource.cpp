// The browser's audio sources: the desktop ones over our own mixer.
#include "platform/audio/AudioSource.h"


#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/web/AudioMixer.h"
#include "platform/engine/Time.h"

namespace plat {

void AudioSource::Awake() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::Play() {
  AudioSystem& a = AudioSystem::Get();
  // Ends the previous clip first, so an empty or unknown key leaves the source stopped.
  Stop();
  if (clip.empty() || !a.HasClip(clip)) return;
  playing_ = clip;
  looping_ = loop;
  // Start time and length are recorded before the device check, because isPlaying falls back on
  // them when there is no channel.
  startedAt_ = Time::realtimeSinceStartup();
  length_ = a.ClipSeconds(clip);
  if (!a.isOpen()) return;
  // The channel is kept across plays and given back only in OnDestroy.
  if (channel_ < 0) channel_ = a.AcquireChannel();
  Mix_Chunk* c = a.Chunk(clip);
  if (channel_ < 0 || !c) return;
  // Set before the start, so the first samples already have the right volume.
  ApplyVolume();
  AudioMixer::Get().Play(channel_, c, loop);
}

void AudioSource::Stop() {
  if (channel_ >= 0 && AudioSystem::Get().isOpen()) AudioMixer::Get().Halt(channel_);
  // An empty playing_ means stopped. A clip that runs out by itself leaves its name here.
  playing_.clear();
}

bool AudioSource::isPlaying() const {
  if (playing_.empty()) return false;
  if (AudioSystem::Get().isOpen() && channel_ >= 0) return AudioMixer::Get().Playing(channel_);
  // By the clock, a loop plays until Stop, and a 0.5 s clip until 0.5 s have passed.
  return looping_ || Time::realtimeSinceStartup() - startedAt_ < length_;
}

void AudioSource::PlayOneShot(const std::string& key, float volumeScale) {
  // Checked once at the start; muting later does not touch one-shots already playing.
  if (mute) return;
  AudioSystem::Get().PlayOneShot(key, volume * volumeScale);
}

void AudioSource::ApplyVolume() const {
  if (channel_ < 0 || !AudioSystem::Get().isOpen()) return;
  AudioMixer::Get().SetVolume(channel_, mute ? 0 : int(std::lround(std::clamp(volume, 0.0f, 1.0f) * AudioMixer::kMaxVolume)));
}

void AudioSource::LateUpdate() { ApplyVolume(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  // Halts the channel and frees it for another source.
  if (channel_ >= 0) AudioSystem::Get().ReleaseChannel(channel_);
  channel_ = -1;
}

}  // namespace plat
