/*
 * Turns log lines and game messages into JSON objects and writes them to the caller's stream, one
 * per line. The constructor subscribes to the log and Watch hooks a message bus; both callbacks
 * build their line first and then hand it to Write, whose mutex keeps lines from different threads
 * whole.
 */
#include "app/spire-siege/TraceWriter.h"

#include <cmath>

#include "game/play/MessageManager.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/system/Json.h"

namespace app {

namespace {
// Game time to the microsecond: 1/60 s steps read 0.016667, not 0.016666666666666666.
double Rounded(double t) { return std::round(t * 1e6) / 1e6; }
}  // namespace

TraceWriter::TraceWriter(std::ostream& out) : out_(out) {
  listener_ = plat::Log::AddListener([this](plat::LogLevel level, std::string_view text) {
    Write(LogLine(Now(), level, text));
  });
}

// The listener goes first because its callback uses this object; the flush then pushes out what is
// still buffered.
TraceWriter::~TraceWriter() {
  plat::Log::RemoveListener(listener_);
  out_.flush();
}

void TraceWriter::Watch(game::MessageManager& bus) {
  bus.SetTraceObserver([this](const game::Message& m) { Write(MessageLine(Now(), m)); });
}

std::string TraceWriter::LogLine(double t, plat::LogLevel level, std::string_view text) {
  plat::json::Value j = plat::json::Value::object();
  j["t"] = Rounded(t);
  j["kind"] = "log";
  j["text"] = std::string(text);
  j["level"] = plat::Log::LevelName(level);
  return plat::json::Dump(j);
}

std::string TraceWriter::MessageLine(double t, const game::Message& message) {
  plat::json::Value j = plat::json::Value::object();
  j["t"] = Rounded(t);
  j["kind"] = "message";
  j["type"] = game::TeeMessageTypeName(message.type);
  j["data"] = plat::json::Parse(message.DataJson());
  return plat::json::Dump(j);
}

// Other threads never touch the engine clock; they read the atomic, which is 0 until the main
// thread has traced something.
double TraceWriter::Now() {
  if (!plat::MainThread::IsMainThread()) return lastTime_.load();
  const double t = plat::Time::time();
  lastTime_.store(t);
  return t;
}

void TraceWriter::Write(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  out_ << line << '\n';
}

}  // namespace app
