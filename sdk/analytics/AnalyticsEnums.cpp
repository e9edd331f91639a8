/*
 * Gives the analytics enums their text form, which repeats each member's name letter for letter,
 * including its case. Each overload is a switch that returns from its cases; a value that matches
 * none falls through to its decimal number.
 */
#include "sdk/analytics/AnalyticsEnums.h"

namespace orq {

namespace {
// Shared fallback for all the enums here: a value of 12 cast to AdType gives "12".
template <class E>
std::string Number(E v) {
  return std::to_string(static_cast<int>(v));
}
}  // namespace

std::string ToString(LevelTrackingStatus v) {
  // There is no default case, so a compiler with switch warnings can point out a member added
  // without its text.
  switch (v) {
    case LevelTrackingStatus::start: return "start";
    case LevelTrackingStatus::win: return "win";
    case LevelTrackingStatus::lose: return "lose";
    case LevelTrackingStatus::quit: return "quit";
  }
  return Number(v);
}

std::string ToString(TaskQuestStatus v) {
  switch (v) {
    case TaskQuestStatus::start: return "start";
    case TaskQuestStatus::candone: return "candone";
    case TaskQuestStatus::done: return "done";
  }
  return Number(v);
}

// Members start at 1, so a zero value gives "0", while zero in LevelTrackingStatus is a real
// member and gives "start".
std::string ToString(AdType v) {
  switch (v) {
    case AdType::interstitial: return "interstitial";
    case AdType::videoReward: return "videoReward";
    case AdType::banner: return "banner";
    case AdType::interstitialReward: return "interstitialReward";
    case AdType::native: return "native";
    case AdType::appOpenAd: return "appOpenAd";
    case AdType::collapsibleBanner: return "collapsibleBanner";
    case AdType::MREC: return "MREC";
    case AdType::offerWall: return "offerWall";
  }
  return Number(v);
}

std::string ToString(AdActionType v) {
  switch (v) {
    case AdActionType::show: return "show";
    case AdActionType::click: return "click";
    case AdActionType::view: return "view";
  }
  return Number(v);
}

std::string ToString(FlowType v) {
  switch (v) {
    case FlowType::earn: return "earn";
    case FlowType::spend: return "spend";
  }
  return Number(v);
}

std::string ToString(AdPlatform v) {
  switch (v) {
    case AdPlatform::Ironsource: return "Ironsource";
    case AdPlatform::Applovin: return "Applovin";
    case AdPlatform::GoogleMobileAds: return "GoogleMobileAds";
  }
  return Number(v);
}

}  // namespace orq
