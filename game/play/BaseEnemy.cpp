/*
 * Adds enemy sounds and animations to the shared object behaviour. An attack plays once and its
 * completion schedules the return to idle.
 */
#include "game/play/BaseEnemy.h"

#include "game/play/LevelController.h"
#include "platform/render/Text.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/system/Log.h"

namespace game {

void BaseEnemy::Start() {
  BaseObject::Start();
  needToCompare = true;
  if (saPlayer) {
    saPlayer->AddCompleteListener([this](const plat::TrackEntry&) {
      // Other animations complete here too, so only "atk" on a living enemy leads back to idle.
      if (saPlayer && saPlayer->AnimationName() == "atk" && !isDie) PlayAnim("idle", true, kBackToIdle);
    });
  }
}

void BaseEnemy::OnAttack() {
  plat::Log::Info("Enemy Tấn công ");
  if (!enemyAtk.empty()) LevelController::PlaySound(enemyAtk, SoundChannel::obj);
  PlayAnim("atk", false, 0);
}

void BaseEnemy::OnDie() {
  // Tested first so that a second call repeats neither sound nor animation; BaseObject::OnDie sets
  // the mark it reads.
  if (dead()) return;
  if (!enemyDie.empty()) LevelController::PlaySound(enemyDie, SoundChannel::obj);
  isDie = true;
  PlayAnim("die", false, 0);
  BaseObject::OnDie();
}

}  // namespace game
