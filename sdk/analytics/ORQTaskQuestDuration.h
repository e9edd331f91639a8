/*
 * Binds the generic duration tracker to text keys and one shared instance, with static shortcuts
 * that create it when needed.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "sdk/analytics/ORQDuration.h"

namespace orq {

// Task and quest durations by task name; tasks run side by side.
class ORQTaskQuestDuration : public ORQDuration<std::string> {
 public:
  static constexpr const char* FILE_NAME = "orq_task_duration.dat";
  ORQTaskQuestDuration() : ORQDuration(FILE_NAME, ORQDurationMode::MultipleKey) {}

  static ORQTaskQuestDuration& GetInstance();
  // Drops the entries in memory without saving; the file stays, and a new instance reads it only
  // in OnLoadGame.
  static void ResetInstance();

  static void StartTask(const std::string& taskname) { GetInstance().Start(taskname); }
  static int32_t GetTaskDuration(const std::string& taskname) { return GetInstance().GetDuration(taskname); }
  static void RemoveTask(const std::string& taskname) { GetInstance().RemoveKey(taskname); }

 private:
  static std::unique_ptr<ORQTaskQuestDuration> instance_;
};

}  // namespace orq
