#pragma once
// Value types of the mobile-ads stand-in.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace plat {

struct AdRequest {
  std::map<std::string, std::string> extras;  // e.g. "collapsible" -> "bottom"
};

struct AdValue {
  int64_t Value = 0;  // micro-units of the currency
  std::string CurrencyCode = "USD";
};

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

struct ResponseInfo {
  std::string adSourceName;
  std::string responseId;
  std::string ToString() const { return "{ ResponseId: " + responseId + ", AdSource: " + adSourceName + " }"; }
};

// A picture of an ad (the stand-in's texture): a name the front end can draw a placeholder for.
struct AdPicture {
  std::string name;
  int width = 0, height = 0;
};

enum class AdPosition { Bottom, Top };
enum class AppState { Background, Foreground };

}  // namespace plat
