#pragma once
// The engine's one log sink. Thread-safe; spdlog stays inside Log.cpp.
#include <functional>
#include <string_view>

namespace plat {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  static void Debug(std::string_view text);
  static void Info(std::string_view text);  // the game's fixed log lines go here, verbatim
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Extra listeners (the --trace output, tests). They get every level, regardless of the
  // console threshold. Called under the sink's lock, from any thread; a listener that logs
  // does not reach the listeners again (console only).
  using Listener = std::function<void(LogLevel, std::string_view)>;
  static int AddListener(Listener l);
  static void RemoveListener(int id);

  static void SetMinLevel(LogLevel level);  // console threshold (default Info)
  static LogLevel MinLevel();
  static void SetConsole(bool on);          // console output (stderr) on/off; tests turn it off
  static bool ConsoleEnabled();

  static const char* LevelName(LogLevel level);  // "Debug", "Info", "Warning", "Error"
};

}  // namespace plat
