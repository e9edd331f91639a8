// What the device is: the desktop build runs on Linux (the browser build's is in web/).
#include <sys/utsname.h>

#include "platform/system/DeviceInfo.h"

namespace plat {

std::string DeviceInfo::PlatformName() { return "Linux"; }

std::string DeviceInfo::OperatingSystem() {
  struct utsname u {};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

}  // namespace plat
