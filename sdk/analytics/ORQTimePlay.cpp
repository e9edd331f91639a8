/*
 * Holds the fixed key and the lazily made play-time tracker; a reset leaves earlier references
 * dangling.
 */
#include "sdk/analytics/ORQTimePlay.h"

namespace orq {

const std::string ORQTimePlay::key = "time_play";
std::unique_ptr<ORQTimePlay> ORQTimePlay::instance_;

ORQTimePlay& ORQTimePlay::GetInstance() {
  if (!instance_) instance_ = std::make_unique<ORQTimePlay>();
  return *instance_;
}

void ORQTimePlay::ResetInstance() { instance_.reset(); }

}  // namespace orq
