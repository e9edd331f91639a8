/*
 * Mixes a fixed set of voices into one mono stream. Open creates the voices and StartDevice
 * attaches the SDL device, whose callback runs Mix for each block it needs. The control methods
 * change voices under the device lock, because the callback may run on another thread. A voice is
 * free when its chunk is null; chunks belong to the caller and must outlive their playback.
 */
#include "platform/audio/web/AudioMixer.h"

#include <algorithm>
#include <string>

#include "platform/system/Log.h"

namespace plat {

AudioMixer& AudioMixer::Get() {
  static AudioMixer mixer;
  return mixer;
}

bool AudioMixer::Open(int sampleRate, int channels) {
  voices_.assign(size_t(channels), Voice{});
  sampleRate_ = sampleRate;
  open_ = true;
  return true;
}

bool AudioMixer::StartDevice() {
  // Not opened gives false; a device that is already running gives true and is left alone.
  if (!open_ || device_) return open_;
  SDL_AudioSpec want{}, got{};
  want.freq = sampleRate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  // SDL converts to the AudioContext's own rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    Log::Info(std::string("No audio device, running silent: ") + SDL_GetError());
    // Close clears open_, so later calls on the mixer do nothing.
    Close();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::Close() {
  // The device goes first, so the callback cannot run while the voices are cleared.
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  open_ = false;
  voices_.clear();
}

void AudioMixer::Lock() {
  // Before StartDevice there is no callback to keep out, so no lock is needed.
  if (device_) SDL_LockAudioDevice(device_);
}

void AudioMixer::Unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioMixer::Callback(void* self, Uint8* stream, int len) {
  // SDL gives the length in bytes; each sample takes two.
  static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<int16_t*>(stream), len / 2);
}

void AudioMixer::Mix(int16_t* out, int samples) {
  // Sums are kept in 32 bits and clamped at the end: two voices at 30000 make 60000, which would
  // wrap in 16 bits but comes out as 32767.
  std::vector<int32_t> acc(size_t(samples), 0);
  for (Voice& v : voices_) {
    if (!v.chunk) continue;
    const auto& pcm = v.chunk->pcm;
    for (int i = 0; i < samples && v.chunk; ++i) {
      if (v.pos >= pcm.size()) {
        // An empty clip ends even when looping, since rewinding would still leave nothing to read.
        if (!v.loop || pcm.empty()) {
          v.chunk = nullptr;
          break;
        }
        v.pos = 0;
      }
      // Volume scales linearly: 64 of 128 turns 30000 into 15000.
      acc[size_t(i)] += int32_t(pcm[v.pos++]) * v.volume / kMaxVolume;
    }
  }
  for (int i = 0; i < samples; ++i) out[i] = int16_t(std::clamp(acc[size_t(i)], -32768, 32767));
}

void AudioMixer::Play(int channel, const Mix_Chunk* chunk, bool loop) {
  if (!open_ || channel < 0 || size_t(channel) >= voices_.size()) return;
  Lock();
  // The channel's volume is left as it was, so a caller can set it before starting the clip.
  voices_[size_t(channel)].chunk = chunk;
  voices_[size_t(channel)].pos = 0;
  voices_[size_t(channel)].loop = loop;
  Unlock();
}

int AudioMixer::PlayFree(int first, const Mix_Chunk* chunk) {
  if (!open_) return -1;
  Lock();
  int found = -1;
  for (size_t i = size_t(std::max(first, 0)); i < voices_.size(); ++i)
    if (!voices_[i].chunk) {
      // The whole voice is replaced, so the volume of the channel's previous sound does not carry
      // over.
      voices_[i] = Voice{chunk, 0, false, kMaxVolume};
      found = int(i);
      break;
    }
  Unlock();
  return found;
}

void AudioMixer::Halt(int channel) {
  if (!open_) return;
  Lock();
  // The position and volume stay; clearing the chunk alone silences and frees the voice.
  for (size_t i = 0; i < voices_.size(); ++i)
    if (channel < 0 || size_t(channel) == i) voices_[i].chunk = nullptr;
  Unlock();
}

bool AudioMixer::Playing(int channel) {
  if (!open_ || channel < 0 || size_t(channel) >= voices_.size()) return false;
  Lock();
  bool on = voices_[size_t(channel)].chunk != nullptr;
  Unlock();
  return on;
}

void AudioMixer::SetVolume(int channel, int volume) {
  if (!open_ || channel < 0 || size_t(channel) >= voices_.size()) return;
  Lock();
  voices_[size_t(channel)].volume = std::clamp(volume, 0, kMaxVolume);
  Unlock();
}

}  // namespace plat
