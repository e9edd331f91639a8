#pragma once

#include <string>

namespace orq_server {

class TextFile {
 public:
  // The whole file; throws std::runtime_error naming the path when it cannot be read.
  static std::string Read(const std::string& path);
};

}  // namespace orq_server
