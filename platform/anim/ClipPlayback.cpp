/*
 * Tracks a position within the current cycle and the next event due, letting callbacks cut a pass
 * short.
 */
#include "platform/anim/ClipPlayback.h"

namespace plat {

ClipPlayback::ClipPlayback(const AnimationClip* clip, bool loop, Time::Ticks startTime)
    : clip_(clip), loop_(loop), time_(startTime) {}

// A looping 100-tick clip with an event at 50, advanced by 250 from its start, reports event, end,
// event, end, event and stands at 50 in its third cycle. Events on the last tick come before the
// end. State is updated before each callback, so nothing is reported twice after an early stop.
void ClipPlayback::Advance(Time::Ticks delta, const EventFn& onEvent, const CompleteFn& onComplete) {
  if (!clip_ || delta < 0) return;
  time_ += delta;
  const auto& events = clip_->events;
  const Time::Ticks duration = clip_->durationTicks;
  // Bounded so that a zero-length clip or a huge step cannot spin.
  for (int guard = 0; guard < 10000; ++guard) {
    Time::Ticks local = time_ - cycleStart_;
    if (local < 0) return;
    while (next_ < events.size() && events[next_].ticks <= local) {
      const AnimationEventKey& key = events[next_++];
      if (!onEvent(key)) return;
    }
    if (done() || local < duration) return;
    ++completions_;
    if (loop_) {
      cycleStart_ += duration > 0 ? duration : 1;
      next_ = 0;
    }
    if (!onComplete()) return;
    if (!loop_) return;
  }
}

bool ClipPlayback::AdvanceQuietly(Time::Ticks delta) {
  if (!clip_ || delta < 0) return false;
  const Time::Ticks local = time_ + delta - cycleStart_;
  if (local >= 0) {
    if (next_ < clip_->events.size() && clip_->events[next_].ticks <= local) return false;
    if (!done() && local >= clip_->durationTicks) return false;
  }
  time_ += delta;
  return true;
}

}  // namespace plat
