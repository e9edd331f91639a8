// The browser's sound device: our own mixer on SDL's audio (see AudioMixer.h). The page
// resumes the AudioContext on the first touch, as browsers require; until then it is silent
// but the sources keep their playing state.
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundSynth.h"
#include "platform/audio/web/AudioMixer.h"
#include "platform/system/Log.h"

namespace plat {

AudioSystem& AudioSystem::Get() {
  static AudioSystem a;
  return a;
}

AudioSystem::~AudioSystem() { Close(); }

bool AudioSystem::Open() {
  // The first result stands until Close, so a failure is not retried on each call.
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("No audio device, running silent: ") + SDL_GetError());
    return false;
  }
  // Creates 16 + 8 = 24 voices at the synthesizer's own rate, so clips need no conversion before
  // mixing.
  if (!AudioMixer::Get().Open(SoundSynth::kSampleRate, kSourceChannels + kOneShotChannels)) {
    Log::Info(std::string("No audio device, running silent: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  return true;
}

void AudioSystem::Close() {
  if (open_) {
    // The mixer's voices point into the chunks, so it must close before they are deleted.
    AudioMixer::Get().Close();
    for (auto& [k, c] : chunks_) delete c;
    chunks_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  open_ = false;
  // Clearing this lets a later Open try again. Channels held by sources are forgotten as well.
  tried_ = false;
  std::fill(taken_.begin(), taken_.end(), false);
}

bool AudioSystem::HasClip(const std::string& key) const { return SoundSynth::Has(key); }

// Needs no device, so silent sources can still time their clips. The first call for a key
// synthesizes the clip to count its samples, unless Chunk has already stored the length.
double AudioSystem::ClipSeconds(const std::string& key) {
  if (auto it = seconds_.find(key); it != seconds_.end()) return it->second;
  double s = double(SoundSynth::Make(key).size()) / SoundSynth::kSampleRate;
  seconds_[key] = s;
  return s;
}

Mix_Chunk* AudioSystem::Chunk(const std::string& key) {
  if (!open_ || !SoundSynth::Has(key)) return nullptr;
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  // The map owns the chunk until Close, and voices only borrow the pointer. Filling in the length
  // here saves ClipSeconds a second synthesis.
  auto* c = new Mix_Chunk{SoundSynth::Make(key)};
  seconds_[key] = double(c->pcm.size()) / SoundSynth::kSampleRate;
  chunks_[key] = c;
  return c;
}

// Gives out the lowest free channel and marks it taken until ReleaseChannel, whether or not it is
// playing.
int AudioSystem::AcquireChannel() {
  for (int i = 0; i < kSourceChannels; ++i)
    if (!taken_[size_t(i)]) {
      taken_[size_t(i)] = true;
      return i;
    }
  return -1;
}

void AudioSystem::ReleaseChannel(int channel) {
  // Ignores -1 as well as the one-shot channels, which are never marked as taken.
  if (channel < 0 || channel >= kSourceChannels) return;
  // Halted first, so the next owner does not get a channel that is still sounding.
  if (open_) AudioMixer::Get().Halt(channel);
  taken_[size_t(channel)] = false;
}

void AudioSystem::PlayOneShot(const std::string& key, float volume) {
  if (!SoundSynth::Has(key)) return;
  // Counts requests for known clips, including those that make no sound.
  ++oneShots_;
  Mix_Chunk* c = Chunk(key);
  if (!c) return;
  // The search starts at channel 16, past the sources' own. If all 8 are busy the result is -1 and
  // the sound is skipped.
  int ch = AudioMixer::Get().PlayFree(kSourceChannels, c);
  if (ch >= 0)
    AudioMixer::Get().SetVolume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * AudioMixer::kMaxVolume)));
}

}  // namespace plat
