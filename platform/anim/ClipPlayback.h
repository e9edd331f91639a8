#pragma once
// Time keeping of one playing clip, shared by Animator and SkeletonAnimation. Time is in
// engine ticks, so an event at 0.25 s fires on the frame where a 0.25 s Wait started with
// the clip would resume. A negative start time delays the clip.
#include <functional>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Time.h"

namespace plat {

class ClipPlayback {
 public:
  ClipPlayback() = default;
  ClipPlayback(const AnimationClip* clip, bool loop, Time::Ticks startTime = 0);

  // Moves time on by delta and reports, in time order, every event passed and every end
  // of a cycle (a non-looping clip completes once and then holds). A callback returning
  // false stops the pass at once (the playback was replaced or removed).
  using EventFn = std::function<bool(const AnimationEventKey&)>;
  using CompleteFn = std::function<bool()>;
  void Advance(Time::Ticks delta, const EventFn& onEvent, const CompleteFn& onComplete);
  // Advance for the common frame that passes no event and no end: moves time on and returns
  // true; false (nothing changed) when Advance would report something.
  bool AdvanceQuietly(Time::Ticks delta);

  const AnimationClip* clip() const { return clip_; }
  bool loop() const { return loop_; }
  Time::Ticks time() const { return time_; }          // since the start, delay counted negative
  Time::Ticks cycleTime() const { return time_ - cycleStart_; }
  int completions() const { return completions_; }
  bool done() const { return !loop_ && completions_ > 0; }

 private:
  const AnimationClip* clip_ = nullptr;
  bool loop_ = false;
  Time::Ticks time_ = 0;
  Time::Ticks cycleStart_ = 0;
  size_t next_ = 0;  // next event of the current cycle
  int completions_ = 0;
};

}  // namespace plat
