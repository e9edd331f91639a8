#pragma once
#include <cstdint>
#include <string>

namespace orq {

enum class LevelTrackingStatus : int { start = 0, win = 1, lose = 2, quit = 3 };
enum class TaskQuestStatus : int { start = 0, candone = 1, done = 2 };
enum class AdType : int {
  interstitial = 1,
  videoReward = 2,
  banner = 3,
  interstitialReward = 4,
  native = 5,
  appOpenAd = 6,
  collapsibleBanner = 7,
  MREC = 8,
  offerWall = 9
};
enum class AdActionType : int { show = 1, click = 2, view = 3 };
enum class FlowType : int { earn = 1, spend = 2 };
enum class AdPlatform : int { Ironsource = 1, Applovin = 2, GoogleMobileAds = 3 };
// Duration trackers. MultipleKey: keys run side by side. SingleKey: starting a key forgets the others.
enum class ORQDurationMode : int { MultipleKey = 1, SingleKey = 2 };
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

// Member names as text; a value that is not a member gives its decimal number.
std::string ToString(LevelTrackingStatus value);
std::string ToString(TaskQuestStatus value);
std::string ToString(AdType value);
std::string ToString(AdActionType value);
std::string ToString(FlowType value);
std::string ToString(AdPlatform value);

}  // namespace orq
