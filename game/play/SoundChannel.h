#pragma once
// The audio channels of the game's sound calls (the same values as the audio component's).
#include <string>

namespace game {

enum class SoundChannel : int { player = 0, obj = 1, system = 2, winLose = 3 };

// Whatever plays the game's sounds; the audio component hands one to the level controller.
class ISoundPlayer {
 public:
  virtual ~ISoundPlayer() = default;
  virtual void PlaySound(const std::string& clip, SoundChannel channel, bool loop) = 0;
};

}  // namespace game
