/*
 * Sends a log line to a stderr console and then to the registered listeners. The threshold and the
 * on/off switch are checked for the console part alone. One lock guards the shared state and stays
 * held while listeners run, so lines reach them one at a time, and a slow listener holds up
 * logging in other threads.
 */
#include "platform/system/Log.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace plat {
namespace {

struct Sink {
  // Recursive because a listener runs with the lock held and may call Log again on the same
  // thread; a plain mutex would deadlock there.
  std::recursive_mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  // The shared_ptr keeps a listener alive while it runs, even when it removes itself.
  std::vector<std::pair<int, std::shared_ptr<Log::Listener>>> listeners;
  int nextId = 1;
  LogLevel minLevel = LogLevel::Info;
  bool consoleOn = true;

  Sink() {
    // stderr keeps stdout free for machine-readable output (--trace).
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
    // The sink is the "_st" kind without a lock of its own; it relies on the mutex above.
    console = std::make_shared<spdlog::logger>("plat", std::move(sink));
    console->set_pattern("[%H:%M:%S.%e] [%l] %v");
    // The logger lets every level through, which leaves minLevel as the one threshold.
    console->set_level(spdlog::level::trace);
    console->flush_on(spdlog::level::warn);
  }
};

Sink& TheSink() {
  static Sink* sink = new Sink();  // never destroyed: static destructors may still log
  return *sink;
}

// The return after the switch covers values outside the enum.
spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// Set while this thread runs listeners. A nested Write then stops after the console, or a listener
// that logs would recurse without end.
thread_local bool inListener = false;

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  if (s.consoleOn && level >= s.minLevel) {
    // The string_view overload prints the text as is; no format parsing of "{}".
    s.console->log(ToSpd(level), spdlog::string_view_t(text.data(), text.size()));
  }
  if (inListener || s.listeners.empty()) return;
  auto snapshot = s.listeners;  // a listener may add or remove listeners
  inListener = true;
  for (auto& [id, fn] : snapshot) {
    try {
      (*fn)(level, text);
    } catch (...) {
      // a failing listener must not take down the caller
    }
  }
  // Reached even when a listener throws, since the catch sits inside the loop; otherwise this
  // thread's later lines would skip the listeners.
  inListener = false;
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

int Log::AddListener(Listener l) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::make_shared<Listener>(std::move(l)));
  return id;
}

// Called from outside a listener, this waits for a Write in progress, so the listener is no longer
// running once it returns.
void Log::RemoveListener(int id) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

void Log::SetMinLevel(LogLevel level) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  s.minLevel = level;
}

LogLevel Log::MinLevel() {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  return s.minLevel;
}

void Log::SetConsole(bool on) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  s.consoleOn = on;
  if (!on) s.console->flush();
}

bool Log::ConsoleEnabled() {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  return s.consoleOn;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "Info";
}

}  // namespace plat
