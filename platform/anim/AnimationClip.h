#pragma once
// Plain clip data shared by Animator and SkeletonAnimation (loaded by AnimationSet).
#include <string>
#include <vector>

#include "platform/engine/Time.h"

namespace plat {

struct AnimationEventKey {
  std::string name;     // skeleton: the event name ("active"); animator: the handler name
  double time = 0;      // seconds from the clip start
  Time::Ticks ticks = 0;  // the same in engine ticks (what playback compares against)
};

struct AnimationClip {
  std::string name;
  double duration = 0;
  Time::Ticks durationTicks = 0;
  bool loop = false;                       // the animator's default; skeletons take it per call
  std::vector<AnimationEventKey> events;   // sorted by time, then by file order
};

// What skeleton callbacks see of the entry that raised them.
struct TrackEntry {
  int trackIndex = 0;
  std::string animationName;
  bool loop = false;
  double duration = 0;   // seconds of one cycle
  double trackTime = 0;  // seconds since the entry started
};

}  // namespace plat
