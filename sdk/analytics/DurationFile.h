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
  // Throws on text that is not such an object.
  static Entries Parse(std::string_view text);
  static std::string Write(const Entries& entries);
};

}  // namespace orq
