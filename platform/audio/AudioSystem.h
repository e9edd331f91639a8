#pragma once
// The sound device (SDL2_mixer) and the synthesized clips. Open() never fails loudly: with
// no sound card (or SDL_AUDIODRIVER=dummy failing) the game runs silent and the sources
// keep their playing state by the clock. Channels 0..kSourceChannels-1 belong to
// AudioSource objects (one each); one-shots use the rest.
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace plat {

class AudioSystem {
 public:
  static constexpr int kSourceChannels = 16;
  static constexpr int kOneShotChannels = 8;

  static AudioSystem& Get();
  ~AudioSystem();

  bool Open();        // true when a device is open; safe to call again
  void Close();
  bool isOpen() const { return open_; }
  bool tried() const { return tried_; }

  bool HasClip(const std::string& key) const;
  double ClipSeconds(const std::string& key);   // 0 for an unknown key
  Mix_Chunk* Chunk(const std::string& key);     // nullptr when silent or unknown

  int AcquireChannel();                         // -1 when all are taken
  void ReleaseChannel(int channel);
  void PlayOneShot(const std::string& key, float volume);
  int oneShotsStarted() const { return oneShots_; }

 private:
  AudioSystem() = default;
  bool open_ = false, tried_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, double> seconds_;
  std::vector<bool> taken_ = std::vector<bool>(kSourceChannels, false);
  int oneShots_ = 0;
};

}  // namespace plat
