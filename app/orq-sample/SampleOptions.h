#pragma once
// The sample's command-line options as typed settings. The syntax is the loose one of
// plat::Settings::ParseCommandLine ("--key value", "--key=value", "--flag"); keys that are no
// option of the sample pass through as settings of the SDK ("--orq.logRuntime true").
#include <optional>
#include <string>
#include <vector>

struct SampleOptions {
  std::optional<std::string> backend;      // --backend URL: every host of the SDK
  std::optional<std::string> caFile;       // --ca FILE
  std::optional<std::string> appId;        // --app-id ID
  std::optional<std::string> settingsFile; // --settings FILE: flat JSON of orq.* settings
  std::optional<std::string> dataDir;      // --data-dir DIR
  bool verbose = false;                    // --verbose
  std::optional<std::string> renderAds;    // --render-ads FILE.png

  struct Option {
    const char* name;
    void (*store)(SampleOptions&, const std::string& value);
  };
  static const std::vector<Option>& Table();

  static SampleOptions Parse(int argc, const char* const* argv);
  // Loads the settings file into plat::Settings; a key of it that names one of the options
  // above replaces the command line's value, as the file is read after it. Throws as
  // plat::Settings::LoadFile does.
  void LoadSettingsFile();
};
