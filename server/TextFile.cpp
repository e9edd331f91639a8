/*
 * Reads a whole file in binary mode, so line endings and other bytes come back exactly as stored.
 */
#include "server/TextFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orq_server {

std::string TextFile::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace orq_server
