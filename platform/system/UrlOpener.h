#pragma once
// Opening an address in the store or browser. Logs the address and records the last one;
// the front end plugs in the real opener with SetHandler.
#include <functional>
#include <string>

namespace plat {

class UrlOpener {
 public:
  static void OpenURL(const std::string& url);
  static std::string LastOpened();
  static void SetHandler(std::function<void(const std::string&)> handler);  // empty: log only
  static void Reset();  // tests
};

}  // namespace plat
