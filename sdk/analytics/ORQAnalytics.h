/*
 * Declares static logging calls, one family for each kind of event, in a class without data of its
 * own. Overloads layer on each other: the outer ones convert enums or look up a duration, and the
 * inner ones take finished values and hand them to LogEvent. An event is queued only while an
 * ORQService instance exists.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/core/Parameter.h"

namespace orq {

// A forward declaration is enough because Attach only takes a reference; callers need not pull in
// the service header.
class ORQService;

// The SDK's analytics facade: each call becomes one queued event.
class ORQAnalytics {
 public:
  // The names utcTime and sdkVersion are added to each event, so avoid them for your own
  // parameters.
  static void LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters);

  static void LevelLog(int32_t currentLevel, LevelTrackingStatus levelStatus, int32_t duration, const std::string& group,
                       const std::string& userType, const std::string& subGroup);
  // Measures the duration itself. Log start first, or the closing status reports 0; starting
  // another level forgets the earlier one.
  static void LevelLog(int32_t currentLevel, LevelTrackingStatus levelStatus, const std::string& group,
                       const std::string& userType, const std::string& subGroup);

  static void TaskQuestLog(int32_t targetLevel, const std::string& taskName, int32_t taskPriority,
                           TaskQuestStatus status, int32_t duration, const std::string& group,
                           const std::string& userType, const std::string& subGroup);
  // Measures by task name, so use exactly the same name from start through done. Different tasks
  // may overlap.
  static void TaskQuestLog(int32_t targetLevel, const std::string& taskName, int32_t taskPriority,
                           TaskQuestStatus status, const std::string& group, const std::string& userType,
                           const std::string& subGroup);

  static void AdImpressionLog(int32_t targetLevel, const std::string& adPlatform, const std::string& adSource,
                              const std::string& adType, double value, const std::string& group,
                              const std::string& userType, const std::string& subGroup);
  static void AdImpressionLog(int32_t targetLevel, AdPlatform adPlatform, const std::string& adSource,
                              const std::string& adType, double value, const std::string& group,
                              const std::string& userType, const std::string& subGroup);
  static void AdImpressionLog(int32_t targetLevel, AdPlatform adPlatform, const std::string& adSource, AdType adType,
                              double value, const std::string& group, const std::string& userType,
                              const std::string& subGroup);

  static void AdsLog(int32_t targetLevel, AdType adType, const std::string& adWhere, const std::string& group,
                     const std::string& userType, AdActionType actionType, const std::string& subGroup);
  // For callers that hold the ad type as a number; it is sent without a range check.
  static void AdsLog(int32_t targetLevel, int32_t adType, const std::string& adWhere, const std::string& group,
                     const std::string& userType, AdActionType actionType, const std::string& subGroup);

  static void ResourceLog(int32_t targetLevel, FlowType flowType, const std::string& currency,
                          const std::string& source, const std::string& sourceDetail, int64_t amount,
                          const std::string& group, const std::string& userType, const std::string& subGroup);

  // Takes subGroup before userType, whereas the other methods here take userType first. All are
  // strings, so the compiler will not notice a swap.
  static void FunnelLog(const std::string& funnelName, int32_t priority, const std::string& actionName,
                        const std::string& group, const std::string& subGroup, const std::string& userType);

  // Reads the tracked play time without resetting it; the login hook does the reset.
  static void TimePlayLog();
  static void TimePlayRealTimeLog(float timePlay);

  // Feeds the duration trackers and the play-time events from the component's lifecycle
  // (start, pause, quit, login, the play-time period). Call once after placing the component.
  static void Attach(ORQService& service);
};

}  // namespace orq
