#pragma once
// Internal record of one tween, shared by its handles and the runner.
#include <functional>
#include <vector>

#include "platform/anim/EaseCurve.h"
#include "platform/anim/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace plat::detail {

struct TweenState {
  std::function<void()> begin;                 // takes the start value
  std::function<void(double p, bool end)> apply;  // p: eased progress; end: exact end value
  std::function<bool()> valid;                 // the targets still exist
  std::vector<Ref<GameObject>> links;
  Time::Ticks duration = 0;
  Time::Ticks delay = 0;
  Time::Ticks elapsed = 0;
  Time::Ticks lastSeen = 0;      // game clock at the last update
  Time::Ticks lastSeenReal = 0;  // unscaled clock at the last update
  Ease ease = Ease::Unset;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool ignoreTimeScale = false;
  bool started = false;
  bool finished = false;  // ended or killed
  std::function<void()> onUpdate, onComplete;
};

}  // namespace plat::detail
