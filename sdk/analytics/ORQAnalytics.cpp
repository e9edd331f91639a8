/*
 * Builds named events from typed arguments and puts them on the service's log queue. The log
 * methods turn enums into text or numbers, form a parameter list and end in LogEvent, which adds
 * the UTC time and SDK version before queueing. The level and task overloads without a duration
 * argument first get it from a duration tracker, then call the overload that takes one. Those
 * trackers are singletons holding the only lasting state used here; Attach ties them to the
 * session hooks, so it must run before onStart fires, or the saved durations are not loaded.
 */
#include "sdk/analytics/ORQAnalytics.h"

#include <cmath>

#include "platform/system/Log.h"
#include "platform/system/Text.h"
#include "sdk/analytics/ORQLevelDuration.h"
#include "sdk/analytics/ORQTaskQuestDuration.h"
#include "sdk/analytics/ORQTimePlay.h"
#include "sdk/core/EventItem.h"
#include "sdk/core/LoginInfo.h"
#include "sdk/core/ORQService.h"

namespace orq {

namespace {
// Whitespace alone counts as blank, so a name of three spaces is refused just like an empty one.
bool IsBlank(const std::string& s) { return plat::Trim(s).empty(); }
}  // namespace

// Without a service the call does nothing and logs nothing; a blank event name is logged and the
// event dropped. The other log methods rely on these checks and do not look for the service
// themselves.
void ORQAnalytics::LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  if (IsBlank(eventName)) {
    plat::Log::Error("eventName is null or empty!!");
    return;
  }
  EventItem event(eventName);
  // The two extra slots are for utcTime and sdkVersion: three caller parameters reserve room for
  // five.
  event.parameters.reserve(parameters.size() + 2);
  event.AddParameter(Parameter("utcTime", service->GetUTCTimeInTicks()));
  event.AddParameter(Parameter("sdkVersion", ORQService::GetSDKVersion()));
  for (const auto& p : parameters) {
    // A nameless parameter costs only itself; the rest of the event still goes out.
    if (p.name.empty()) {
      plat::Log::Error("Parameter name is null or empty!!");
      continue;
    }
    event.AddParameter(p);
  }
  // The event is given up here, so nothing may read it after this call.
  service->AddLogRequestToQueue(std::move(event));
}

void ORQAnalytics::LevelLog(int32_t currentLevel, LevelTrackingStatus levelStatus, int32_t duration,
                            const std::string& group, const std::string& userType, const std::string& subGroup) {
  LogEvent("level_log", {Parameter("currentLevel", currentLevel), Parameter("levelStatus", ToString(levelStatus)),
                         Parameter("duration", duration), Parameter("group", group), Parameter("subGroup", subGroup),
                         Parameter("userType", userType)});
}

// Start begins timing and sends 0; any other status sends the measured time and ends the entry. A
// start at clock 100 and a closing status at 142.3 send 42. A second closing status finds no entry
// and sends 0.
void ORQAnalytics::LevelLog(int32_t currentLevel, LevelTrackingStatus levelStatus, const std::string& group,
                            const std::string& userType, const std::string& subGroup) {
  int32_t duration = 0;
  if (levelStatus == LevelTrackingStatus::start) {
    ORQLevelDuration::StartLevel(currentLevel);
  } else {
    // Read before removing: a level without an entry yields 0.
    duration = ORQLevelDuration::GetLevelDuration(currentLevel);
    ORQLevelDuration::RemoveLevel(currentLevel);
  }
  LevelLog(currentLevel, levelStatus, duration, group, userType, subGroup);
}

void ORQAnalytics::TaskQuestLog(int32_t targetLevel, const std::string& taskName, int32_t taskPriority,
                                TaskQuestStatus status, int32_t duration, const std::string& group,
                                const std::string& userType, const std::string& subGroup) {
  // Checked here as well as in the timed overload, because callers with their own duration come
  // straight to this one.
  if (IsBlank(taskName)) {
    plat::Log::Error("taskName is null or empty!!");
    return;
  }
  LogEvent("task_quest_log",
           {Parameter("targetLevel", targetLevel), Parameter("taskName", taskName),
            Parameter("taskPriority", taskPriority), Parameter("status", ToString(status)),
            Parameter("duration", duration), Parameter("group", group), Parameter("subGroup", subGroup),
            Parameter("userType", userType)});
}

void ORQAnalytics::TaskQuestLog(int32_t targetLevel, const std::string& taskName, int32_t taskPriority,
                                TaskQuestStatus status, const std::string& group, const std::string& userType,
                                const std::string& subGroup) {
  // Checked before the switch, so a blank name cannot open a tracker entry that would later be
  // saved to disk.
  if (IsBlank(taskName)) {
    plat::Log::Error("taskName is null or empty!!");
    return;
  }
  int32_t duration = 0;
  switch (status) {
    case TaskQuestStatus::start: ORQTaskQuestDuration::StartTask(taskName); break;
    // Reading leaves the entry running, so done later reports the time since start, not since
    // candone. With start at clock 0, candone at 40 and done at 55, the events carry 0, 40 and 55.
    case TaskQuestStatus::candone: duration = ORQTaskQuestDuration::GetTaskDuration(taskName); break;
    case TaskQuestStatus::done:
      duration = ORQTaskQuestDuration::GetTaskDuration(taskName);
      ORQTaskQuestDuration::RemoveTask(taskName);
      break;
  }
  TaskQuestLog(targetLevel, taskName, taskPriority, status, duration, group, userType, subGroup);
}

void ORQAnalytics::AdImpressionLog(int32_t targetLevel, const std::string& adPlatform, const std::string& adSource,
                                   const std::string& adType, double value, const std::string& group,
                                   const std::string& userType, const std::string& subGroup) {
  LogEvent("ad_impression_log",
           {Parameter("targetLevel", targetLevel), Parameter("adPlatform", adPlatform), Parameter("adSource", adSource),
            Parameter("adType", adType), Parameter("value", value), Parameter("group", group),
            Parameter("subGroup", subGroup), Parameter("userType", userType)});
}

void ORQAnalytics::AdImpressionLog(int32_t targetLevel, AdPlatform adPlatform, const std::string& adSource,
                                   const std::string& adType, double value, const std::string& group,
                                   const std::string& userType, const std::string& subGroup) {
  // ToString is what selects the text overload; passing the enum on unchanged would call this same
  // method again.
  AdImpressionLog(targetLevel, ToString(adPlatform), adSource, adType, value, group, userType, subGroup);
}

void ORQAnalytics::AdImpressionLog(int32_t targetLevel, AdPlatform adPlatform, const std::string& adSource,
                                   AdType adType, double value, const std::string& group, const std::string& userType,
                                   const std::string& subGroup) {
  // Both enums are converted at once, so this goes directly to the all-text overload and skips the
  // mixed one.
  AdImpressionLog(targetLevel, ToString(adPlatform), adSource, ToString(adType), value, group, userType, subGroup);
}

void ORQAnalytics::AdsLog(int32_t targetLevel, AdType adType, const std::string& adWhere, const std::string& group,
                          const std::string& userType, AdActionType actionType, const std::string& subGroup) {
  // The cast selects the int32_t overload. With the enum itself the call would resolve to this
  // method and recurse without end.
  AdsLog(targetLevel, static_cast<int32_t>(adType), adWhere, group, userType, actionType, subGroup);
}

void ORQAnalytics::AdsLog(int32_t targetLevel, int32_t adType, const std::string& adWhere, const std::string& group,
                          const std::string& userType, AdActionType actionType, const std::string& subGroup) {
  // The ad type and action travel as numbers here, while ad_impression_log sends its enums as
  // text. Renumbering the enumerators therefore changes the reported data.
  LogEvent("ads_log", {Parameter("targetLevel", targetLevel), Parameter("adType", adType),
                       Parameter("adWhere", adWhere), Parameter("group", group), Parameter("subGroup", subGroup),
                       Parameter("userType", userType), Parameter("actionType", static_cast<int32_t>(actionType))});
}

void ORQAnalytics::ResourceLog(int32_t targetLevel, FlowType flowType, const std::string& currency,
                               const std::string& source, const std::string& sourceDetail, int64_t amount,
                               const std::string& group, const std::string& userType, const std::string& subGroup) {
  // The flow type is also sent as its number. The amount keeps its 64 bits and goes out as given,
  // with no check of sign or zero.
  LogEvent("resource_log",
           {Parameter("targetLevel", targetLevel), Parameter("flowType", static_cast<int32_t>(flowType)),
            Parameter("currency", currency), Parameter("source", source), Parameter("sourceDetail", sourceDetail),
            Parameter("amount", amount), Parameter("group", group), Parameter("subGroup", subGroup),
            Parameter("userType", userType)});
}

void ORQAnalytics::FunnelLog(const std::string& funnelName, int32_t priority, const std::string& actionName,
                             const std::string& group, const std::string& subGroup, const std::string& userType) {
  LogEvent("funnel_log", {Parameter("funnelName", funnelName), Parameter("actionName", actionName),
                          Parameter("priority", priority), Parameter("group", group), Parameter("subGroup", subGroup),
                          Parameter("userType", userType)});
}

void ORQAnalytics::TimePlayLog() {
  int32_t d = ORQTimePlay::GetDuration();
  // Nothing tracked yet, as on a first login, gives 0 and sends no event.
  if (d <= 0) return;
  LogEvent("time_play_log", {Parameter("duration", d)});
}

void ORQAnalytics::TimePlayRealTimeLog(float timePlay) {
  // Fractions are cut off, not rounded: 59.8 is sent as 59, and 0.9 becomes 0 and is not sent.
  auto t = static_cast<int64_t>(std::trunc(timePlay));
  if (t <= 0) return;
  plat::Log::Info("TimePlayRealTimeLog: " + std::to_string(t));
  LogEvent("time_play_realtime_log", {Parameter("duration", t)});
}

// Assigning a hook replaces whatever it held before. The handlers capture nothing and look up the
// singletons at each call, so they still work after a tracker's ResetInstance.
void ORQAnalytics::Attach(ORQService& service) {
  SessionHooks& hooks = service.sessionHooks;
  // Loading replaces the tracked entries with those from the file, so this must come before the
  // first StartLevel or StartTask of the run.
  hooks.onStart = [] {
    ORQTaskQuestDuration::GetInstance().OnLoadGame();
    ORQLevelDuration::GetInstance().OnLoadGame();
    ORQTimePlay::GetInstance().OnLoadGame();
  };
  // A pause stores and saves the running time; a resume starts counting again from the current
  // clock.
  hooks.onPause = [](bool pause) {
    ORQLevelDuration::GetInstance().OnPause(pause);
    ORQTaskQuestDuration::GetInstance().OnPause(pause);
    ORQTimePlay::GetInstance().OnPause(pause);
  };
  hooks.onQuit = [] {
    ORQLevelDuration::GetInstance().OnQuit();
    ORQTaskQuestDuration::GetInstance().OnQuit();
    ORQTimePlay::GetInstance().OnQuit();
  };
  // The event must go out before Restart, which sets the play time back to zero for the next login
  // interval.
  hooks.onLogin = [] {
    TimePlayLog();
    ORQTimePlay::Restart();
  };
  hooks.onPlayTime = [](float seconds) { TimePlayRealTimeLog(seconds); };
}

}  // namespace orq
