#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orq {

// One ad of a campaign: its kind, where its media file is and what a click opens.
class AdsItem {
 public:
  int32_t type = 0;
  std::string url;
  std::string name;  // file name in the media cache
  std::string installLink;

  // A plain file name: no directory separators, not "." or "..".
  bool HasPlainName() const {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
      if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
  }
};

// The answer of the campaign endpoints.
class Campaign {
 public:
  std::string id;
  std::vector<AdsItem> ads;
  std::string pknId;
};

// Engine JSON; throws on text that is not a JSON object.
void ReadEngineJson(std::string_view text, Campaign& out);

// A list of campaigns under "result" (no request uses it).
class AdsResponse {
 public:
  std::vector<Campaign> result;
};

}  // namespace orq
