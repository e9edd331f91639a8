#include "game/ui/SoundSource.h"

#include "platform/engine/Time.h"

namespace game {

void SoundSource::Play() {
  playing_ = true;
  startedAt_ = plat::Time::unscaledTime();
  ++plays_;
}

void SoundSource::Stop() { playing_ = false; }

bool SoundSource::isPlaying() const { return playing_; }

void SoundSource::Update() {
  if (playing_ && !loop && clipSeconds > 0 && plat::Time::unscaledTime() - startedAt_ >= clipSeconds) playing_ = false;
}

}  // namespace game
