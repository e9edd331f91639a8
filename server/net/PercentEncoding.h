#pragma once

#include <string>
#include <string_view>

namespace orq_server {

class PercentEncoding {
 public:
  // "%hh" becomes that byte (either case of hex digits); a '%' not followed by
  // two hex digits stays as it is. With plusAsSpace (form encoding) '+' is a space.
  static std::string Decode(std::string_view text, bool plusAsSpace = false);
};

}  // namespace orq_server
