#pragma once
#include <cstdint>
#include <string>

namespace orq {

// One ad of a campaign: its kind, where its media file is and what a click opens.
class AdsItem {
 public:
  int32_t type = 0;
  std::string url;
  std::string name;  // file name in the media cache
  std::string installLink;

  // A plain file name: no directory separators, not "." or "..".
  bool HasPlainName() const;
};

}  // namespace orq
