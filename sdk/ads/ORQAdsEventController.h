#pragma once
#include "platform/engine/Component.h"

namespace orq {

// Logs the in-house controller's events.
class ORQAdsEventController : public plat::Component {
 public:
  void OnEnable() override;

 private:
  bool listening_ = false;
};

}  // namespace orq
