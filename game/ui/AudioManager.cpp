/*
 * Plays music and sound effects through one surviving component, whichever copy a caller holds.
 * Awake settles which copy that is and fills in missing sources; the play calls on another copy
 * forward to it. Each play call reads the saved settings afresh, whereas the mute methods act on
 * the sources directly and save nothing.
 */
#include "game/ui/AudioManager.h"

#include "game/data/DataController.h"
#include "game/ui/SoundSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/system/Log.h"

namespace game {

namespace {

// Without a data controller, sound and music count as switched on.
bool SoundOn() { return DataController::Instance == nullptr || DataController::Instance->gameData.isSound; }
bool MusicOn() { return DataController::Instance == nullptr || DataController::Instance->gameData.isMusic; }

}  // namespace

void AudioManager::Awake() {
  // The first one wins; a later copy stays inert and every caller goes through Instance.
  if (Instance != nullptr && Instance != this) return;
  Instance = this;
  plat::DontDestroyOnLoad(gameObject());
  // Sources that are already assigned are kept. Missing ones are created under this object's
  // transform, so they persist across scene loads along with it.
  if (audioMusic == nullptr) audioMusic = MakeSource("Music");
  if (playerAudio == nullptr) playerAudio = MakeSource("PlayerAudio");
  if (objectAudio == nullptr) objectAudio = MakeSource("ObjectAudio");
  if (systemAudio == nullptr) systemAudio = MakeSource("SystemAudio");
  if (winLoseAudio == nullptr) winLoseAudio = MakeSource("WinLoseAudio");
}

void AudioManager::OnDestroy() {
  // The check keeps a destroyed extra copy from clearing the pointer to the surviving one.
  if (Instance == this) Instance = nullptr;
}

SoundSource* AudioManager::MakeSource(const char* name) {
  return plat::GameObject::Create(name, transform())->AddComponent<SoundSource>();
}

SoundSource* AudioManager::Channel(TypeAudio typeAudio) const {
  switch (typeAudio) {
    case TypeAudio::player: return playerAudio;
    case TypeAudio::obj: return objectAudio;
    case TypeAudio::system: return systemAudio;
    case TypeAudio::winLose: return winLoseAudio;
  }
  return nullptr;
}

void AudioManager::PlaySound(const std::string& clip, TypeAudio typeAudio, bool isLoop) {
  if (Instance != nullptr && Instance != this) {
    Instance->PlaySound(clip, typeAudio, isLoop);
    return;
  }
  SoundSource* source = Channel(typeAudio);
  if (source == nullptr) return;
  if (!SoundOn()) {
    // With sound off, the channel is muted and the request is dropped, not queued for later.
    source->mute = true;
    return;
  }
  // A clip already playing on its channel is not restarted, so quick repeats of one effect run on
  // as a single play. A different clip replaces the current one on that channel.
  if (source->isPlaying() && source->clip == clip) return;
  source->mute = false;
  source->clip = clip;
  source->loop = isLoop;
  source->Play();
}

void AudioManager::PlayBackgroundMusic(const std::string& clip) {
  if (Instance != nullptr && Instance != this) {
    Instance->PlayBackgroundMusic(clip);
    return;
  }
  if (audioMusic == nullptr) return;
  const bool musicOn = MusicOn();
  // Set before the early return below, so a changed music setting takes hold even when the track
  // is left running. Music that is switched off is still started, only muted, so unmuting the
  // source is enough to hear it.
  audioMusic->mute = !musicOn;
  plat::Scene* active = plat::SceneManager::GetActiveScene();
  const bool inMenu = active != nullptr && active->name() == "MainMenu";
  // The in-game music runs on unchanged from level to level.
  if (audioMusic->clip == BGM_ingame && !inMenu) return;
  plat::Log::Info("Play " + clip + " " + (musicOn ? "True" : "False"));
  audioMusic->clip = clip;
  audioMusic->Play();
  audioMusic->loop = true;
}

void AudioManager::MuteSounds(bool mute) {
  // The win and lose channel is left out, so its mute flag changes only through PlaySound.
  for (SoundSource* s : {playerAudio, objectAudio, systemAudio}) {
    if (s != nullptr) s->mute = mute;
  }
}

void AudioManager::MuteMusic(bool mute) {
  if (audioMusic != nullptr) audioMusic->mute = mute;
}

}  // namespace game
