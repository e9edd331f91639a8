#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orq {

// The tracker file: a JSON object of key text -> accumulated seconds.
class DurationFile {
 public:
  using Entries = std::vector<std::pair<std::string, float>>;
  struct Parsed {
    Entries entries;
    std::vector<std::string> skipped;  // why each dropped member was dropped, in file order
  };
  // Throws on text that is not a JSON object. A member that is not a duration (a number of
  // seconds in [0, 2^31), the range the trackers hand out as int32) is skipped; the rest load.
  static Parsed Parse(std::string_view text);
  static std::string Write(const Entries& entries);
};

}  // namespace orq
