#pragma once
// The system clipboard. Without a front end, an in-process value; the window front end plugs in
// the real clipboard with SetBackend.
#include <functional>
#include <string>

namespace plat {

class Clipboard {
 public:
  static void SetText(const std::string& text);
  static std::string GetText();
  // Both empty: back to the in-process value.
  static void SetBackend(std::function<void(const std::string&)> setText, std::function<std::string()> getText);
};

}  // namespace plat
