#pragma once
// Where the game's SDK settings come from: the shipped build settings, then an optional
// settings file, then the command line (each later one wins).
#include "app/spire-siege/AppOptions.h"

namespace app {

class OrqSettings {
 public:
  static constexpr const char* SHIPPED_FILE = "settings/orq.json";  // under the resources folder
  // Reads the files and maps --orq-backend (every host) and --orq-ca. False with `error` set
  // when a given file cannot be read.
  static bool Apply(const SdkOptions& options, std::string& error);
};

}  // namespace app
