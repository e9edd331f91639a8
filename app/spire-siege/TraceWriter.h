#pragma once
// The --trace output: one JSON line per log line and per bus message, with its game time.
#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/system/Log.h"

namespace game {
class Message;
class MessageManager;
}  // namespace game

namespace app {

class TraceWriter {
 public:
  explicit TraceWriter(std::ostream& out);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  void Watch(game::MessageManager& bus);
  // A ready JSON line of another kind (the scripted run's outcomes), in order with the rest.
  void WriteLine(const std::string& line) { Write(line); }

  static std::string LogLine(double t, plat::LogLevel level, std::string_view text);
  static std::string MessageLine(double t, const game::Message& message);

 private:
  void Write(const std::string& line);
  double Now();  // game time; a log line from another thread gets the main thread's last one

  std::ostream& out_;
  std::mutex mutex_;
  std::atomic<double> lastTime_{0};
  int listener_ = 0;
};

}  // namespace app
