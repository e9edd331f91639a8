/*
 * Creates the level tracker on first use; a reset destroys it, so references obtained earlier
 * become invalid.
 */
#include "sdk/analytics/ORQLevelDuration.h"

namespace orq {

std::unique_ptr<ORQLevelDuration> ORQLevelDuration::instance_;

ORQLevelDuration& ORQLevelDuration::GetInstance() {
  if (!instance_) instance_ = std::make_unique<ORQLevelDuration>();
  return *instance_;
}

void ORQLevelDuration::ResetInstance() { instance_.reset(); }

}  // namespace orq
