#pragma once
#include <cstdint>

namespace orq {

// Newsletter subscription status codes (a number outside the table is passed on as it came).
enum class SendySubscribedStatus : int32_t {
  None = 0,
  Subscribed = 1,
  Unsubscribed = 2,
  Unconfirmed = 3,
  Bounced = 4,
  SoftBounced = 5,
  Complained = 6,
};

}  // namespace orq
