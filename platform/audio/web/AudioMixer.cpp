#include "platform/audio/web/AudioMixer.h"

#include <algorithm>

namespace plat {

AudioMixer& AudioMixer::Get() {
  static AudioMixer mixer;
  return mixer;
}

bool AudioMixer::Open(int sampleRate, int channels) {
  SDL_AudioSpec want{}, got{};
  want.freq = sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  voices_.assign(size_t(channels), Voice{});
  // SDL converts to the AudioContext's own rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  voices_.clear();
}

void AudioMixer::Callback(void* self, Uint8* stream, int len) {
  static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<int16_t*>(stream), len / 2);
}

void AudioMixer::Mix(int16_t* out, int samples) {
  std::vector<int32_t> acc(size_t(samples), 0);
  for (Voice& v : voices_) {
    if (!v.chunk) continue;
    const auto& pcm = v.chunk->pcm;
    for (int i = 0; i < samples && v.chunk; ++i) {
      if (v.pos >= pcm.size()) {
        if (!v.loop || pcm.empty()) {
          v.chunk = nullptr;
          break;
        }
        v.pos = 0;
      }
      acc[size_t(i)] += int32_t(pcm[v.pos++]) * v.volume / kMaxVolume;
    }
  }
  for (int i = 0; i < samples; ++i) out[i] = int16_t(std::clamp(acc[size_t(i)], -32768, 32767));
}

void AudioMixer::Play(int channel, const Mix_Chunk* chunk, bool loop) {
  if (!device_ || channel < 0 || size_t(channel) >= voices_.size()) return;
  SDL_LockAudioDevice(device_);
  voices_[size_t(channel)].chunk = chunk;
  voices_[size_t(channel)].pos = 0;
  voices_[size_t(channel)].loop = loop;
  SDL_UnlockAudioDevice(device_);
}

int AudioMixer::PlayFree(int first, const Mix_Chunk* chunk) {
  if (!device_) return -1;
  SDL_LockAudioDevice(device_);
  int found = -1;
  for (size_t i = size_t(std::max(first, 0)); i < voices_.size(); ++i)
    if (!voices_[i].chunk) {
      voices_[i] = Voice{chunk, 0, false, kMaxVolume};
      found = int(i);
      break;
    }
  SDL_UnlockAudioDevice(device_);
  return found;
}

void AudioMixer::Halt(int channel) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  for (size_t i = 0; i < voices_.size(); ++i)
    if (channel < 0 || size_t(channel) == i) voices_[i].chunk = nullptr;
  SDL_UnlockAudioDevice(device_);
}

bool AudioMixer::Playing(int channel) {
  if (!device_ || channel < 0 || size_t(channel) >= voices_.size()) return false;
  SDL_LockAudioDevice(device_);
  bool on = voices_[size_t(channel)].chunk != nullptr;
  SDL_UnlockAudioDevice(device_);
  return on;
}

void AudioMixer::SetVolume(int channel, int volume) {
  if (!device_ || channel < 0 || size_t(channel) >= voices_.size()) return;
  SDL_LockAudioDevice(device_);
  voices_[size_t(channel)].volume = std::clamp(volume, 0, kMaxVolume);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace plat
