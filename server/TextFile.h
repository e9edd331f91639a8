#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace orq_server {

class TextFile {
 public:
  // The whole file; throws std::runtime_error naming the path when it cannot be read.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
};

}  // namespace orq_server
