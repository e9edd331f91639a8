// What the device is in the browser: the "WebGL" player, with the browser's user agent as
// its system.
#include <emscripten.h>

#include "platform/system/DeviceInfo.h"

namespace plat {

std::string DeviceInfo::PlatformName() { return "WebGL"; }

std::string DeviceInfo::OperatingSystem() {
  const char* ua = emscripten_run_script_string("navigator.userAgent");
  return ua && *ua ? ua : "browser";
}

}  // namespace plat
