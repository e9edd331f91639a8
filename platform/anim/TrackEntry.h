#pragma once
// What skeleton callbacks see of the entry that raised them.
#include <string>

namespace plat {

struct TrackEntry {
  int trackIndex = 0;
  std::string animationName;
  bool loop = false;
  double duration = 0;   // seconds of one cycle
  double trackTime = 0;  // seconds since the entry started
};

}  // namespace plat
