#pragma once
// Every command-line option of the game, in one table with its help text, and the typed
// settings they parse into; the program hands each group to the parts that use it.
#include <optional>
#include <string>
#include <vector>

#include "platform/standins/StandinSettings.h"

namespace app {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// How the frames run, for how long, and what the run writes besides the game's own files.
struct RunSettings {
  bool headless = false;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<WindowSize> windowSize;
  std::optional<std::string> screenshot;
  std::optional<std::string> inputScript;
  std::optional<std::string> frameTimes;  // with inputScript
  bool trace = false;
};

// Folders that replace the platform's defaults.
struct FolderSettings {
  std::optional<std::string> dataDir;
  std::optional<std::string> resources;
};

// What the command line adds to the SDK's own settings, and the device's network at start.
struct SdkOptions {
  std::optional<std::string> backend;       // every host of the SDK
  std::optional<std::string> caFile;
  std::optional<std::string> settingsFile;  // over the shipped SDK settings
  bool offline = false;
};

// The stand-in SDKs and the cloud bridge.
struct StandinOptions {
  plat::StandinSettings::Ads ads;
  std::optional<std::string> file;  // fills the ad keys the command line left empty
  bool cloudTestMode = false;
};

// The scripted run of --level / --levels; ScriptedPlay checks how the values fit together.
struct ScriptSettings {
  std::optional<long long> level;
  std::optional<std::string> levels;  // "A-B"
  std::optional<std::string> plan;
  bool autoplay = false;
  bool throughPanels = false;
  std::optional<std::string> levelConfig;
  std::optional<std::string> levelRandom;
};

class AppOptions {
 public:
  enum class Kind { Flag, Text, Int, Number };
  // One given value in the forms the option's kind allows.
  struct Value {
    std::string text;
    long long whole = 0;
    double number = 0;
  };
  struct Option {
    std::string name;       // without the leading "--"
    Kind kind;
    std::string valueName;  // shown in the help ("DIR", "N")
    std::string help;
    void (*store)(AppOptions&, const Value&);
  };

  static const std::vector<Option>& Table();

  // Accepts "--name value" and "--name=value"; a later value of an option replaces an earlier
  // one. False, with `error` set, on an unknown option, a missing or malformed value, or
  // conflicting options.
  bool Parse(int argc, const char* const* argv, std::string& error);

  static std::string HelpText(const std::string& program);
  // "540x960" -> 540, 960; false for anything else.
  static bool ParseWindowSize(const std::string& text, int& width, int& height);

  bool help = false;
  RunSettings run;
  FolderSettings folders;
  SdkOptions sdk;
  StandinOptions standins;
  ScriptSettings script;

 private:
  std::optional<std::string> windowSizeText_;  // checked once every option is read
};

}  // namespace app
