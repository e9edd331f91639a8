/*
 * Creates the task tracker when first asked for and destroys it on reset, ending references handed
 * out before.
 */
#include "sdk/analytics/ORQTaskQuestDuration.h"

namespace orq {

std::unique_ptr<ORQTaskQuestDuration> ORQTaskQuestDuration::instance_;

ORQTaskQuestDuration& ORQTaskQuestDuration::GetInstance() {
  if (!instance_) instance_ = std::make_unique<ORQTaskQuestDuration>();
  return *instance_;
}

void ORQTaskQuestDuration::ResetInstance() { instance_.reset(); }

}  // namespace orq
