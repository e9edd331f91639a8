#pragma once
// The browser's mixer: the synthesized clips (mono 16-bit PCM) mixed straight into SDL's
// audio device, which plays through the page's AudioContext. It stands in for the few
// SDL2_mixer calls the desktop backend makes; mixing is all the game needs of that library.
#include <SDL.h>

#include <cstdint>
#include <vector>

struct Mix_Chunk {
  std::vector<int16_t> pcm;
};

namespace plat {

class AudioMixer {
 public:
  static constexpr int kMaxVolume = 128;
  static AudioMixer& Get();  // the one the audio system opens

  // The voices, at once; the device (the page's AudioContext, slow to make) only with
  // StartDevice, which the page calls after its first frame. Voices played before then
  // wait at their start.
  bool Open(int sampleRate, int channels);
  bool StartDevice();  // false without a device: the mixer closes, the game runs silent
  void Close();
  void Play(int channel, const Mix_Chunk* chunk, bool loop);
  int PlayFree(int firstChannel, const Mix_Chunk* chunk);  // -1 when every channel from first is busy
  void Halt(int channel);                                   // -1: all
  bool Playing(int channel);
  void SetVolume(int channel, int volume);                  // 0..kMaxVolume

 private:
  struct Voice {
    const Mix_Chunk* chunk = nullptr;
    size_t pos = 0;
    bool loop = false;
    int volume = kMaxVolume;
  };
  static void Callback(void* self, Uint8* stream, int len);
  void Lock();  // keeps SDL's callback out while the voices change (once there is a device)
  void Unlock();
  void Mix(int16_t* out, int samples);

  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  bool open_ = false;
  std::vector<Voice> voices_;
};

}  // namespace plat
