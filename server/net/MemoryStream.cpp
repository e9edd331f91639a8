/*
 * Hands out a request from memory piece by piece and collects the reply, reporting fixed addresses
 * because there is no socket to ask.
 */
#include "server/net/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace orq_server {

// The input is only a view, so its text must outlive the stream.
ssize_t MemoryStream::read(char* ptr, std::size_t size) {
  const std::size_t n = std::min(size, input_.size() - offset_);
  if (n == 0) return -1;  // end of input: the client is gone
  std::memcpy(ptr, input_.data() + offset_, n);
  offset_ += n;
  return static_cast<ssize_t>(n);
}

ssize_t MemoryStream::write(const char* ptr, std::size_t size) {
  output_.append(ptr, size);
  return static_cast<ssize_t>(size);
}

void MemoryStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = "127.0.0.1";
  port = 40000;
}

void MemoryStream::get_local_ip_and_port(std::string& ip, int& port) const {
  ip = "127.0.0.1";
  port = 8443;
}

}  // namespace orq_server
