/*
 * Plays synthesized clips through SDL_mixer. Open sets up the device and splits its channels;
 * Chunk turns a key into samples, wraps them as a WAV in memory and caches what the mixer decodes
 * from it. Sources hold a channel between AcquireChannel and ReleaseChannel, while PlayOneShot
 * borrows a free one for each sound. Clip lengths are cached separately and are available without
 * a device.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundSynth.h"
#include "platform/system/Log.h"

namespace plat {

AudioSystem& AudioSystem::Get() {
  static AudioSystem a;
  return a;
}

AudioSystem::~AudioSystem() { Close(); }

bool AudioSystem::Open() {
  // A failed attempt is remembered too, so later calls return false without trying the device
  // again until Close resets tried_.
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("No audio device, running silent: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(SoundSynth::kSampleRate * 2, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info(std::string("No audio device, running silent: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
  // Reserved channels are skipped when the mixer picks a free one, which keeps one-shots off the
  // sources' channels.
  Mix_ReserveChannels(kSourceChannels);
  open_ = true;
  return true;
}

void AudioSystem::Close() {
  if (open_) {
    // Playback stops before the chunks are freed, and the chunks are freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_)
      if (c) Mix_FreeChunk(c);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  open_ = false;
  tried_ = false;
  std::fill(taken_.begin(), taken_.end(), false);
}

bool AudioSystem::HasClip(const std::string& key) const { return SoundSynth::Has(key); }

// The first request synthesizes the whole clip just to count its samples; later ones read the
// cached length.
double AudioSystem::ClipSeconds(const std::string& key) {
  if (auto it = seconds_.find(key); it != seconds_.end()) return it->second;
  double s = double(SoundSynth::Make(key).size()) / SoundSynth::kSampleRate;
  seconds_[key] = s;
  return s;
}

Mix_Chunk* AudioSystem::Chunk(const std::string& key) {
  if (!open_ || !SoundSynth::Has(key)) return nullptr;
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  std::vector<int16_t> pcm = SoundSynth::Make(key);
  seconds_[key] = double(pcm.size()) / SoundSynth::kSampleRate;
  std::vector<uint8_t> wav = SoundSynth::Wav(pcm);
  // The mixer converts the WAV into its own buffer here, so the local bytes may go afterwards. The
  // final 1 makes it close the SDL stream.
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
  if (!c) Log::Warning("Sound " + key + " could not be loaded: " + Mix_GetError());
  // A failed load is cached as null, so it is neither retried nor logged again.
  chunks_[key] = c;
  return c;
}

int AudioSystem::AcquireChannel() {
  for (int i = 0; i < kSourceChannels; ++i)
    if (!taken_[size_t(i)]) {
      taken_[size_t(i)] = true;
      return i;
    }
  return -1;
}

void AudioSystem::ReleaseChannel(int channel) {
  // Accepts the -1 that AcquireChannel gives when every channel is taken.
  if (channel < 0 || channel >= kSourceChannels) return;
  if (open_) Mix_HaltChannel(channel);
  taken_[size_t(channel)] = false;
}

void AudioSystem::PlayOneShot(const std::string& key, float volume) {
  if (!SoundSynth::Has(key)) return;
  // Counted before the device matters, so the count also rises when running silent.
  ++oneShots_;
  Mix_Chunk* c = Chunk(key);
  if (!c) return;
  // With -1 the mixer picks a free unreserved channel; if none is free the sound is dropped. The
  // volume can only be set once the channel is known.
  int ch = Mix_PlayChannel(-1, c, 0);
  if (ch >= 0) Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace plat
