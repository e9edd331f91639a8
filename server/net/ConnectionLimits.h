#pragma once

#include <chrono>
#include <cstddef>

namespace orq_server {

// How long and how many connections may wait for their requests (see ConnectionHub).
struct ConnectionLimits {
  std::chrono::milliseconds idle{2000};     // waiting for the first byte of a request
  std::chrono::milliseconds header{5000};   // from its first byte to the end of its header
  std::chrono::milliseconds body{30'000};   // from there to the end of its body
  std::chrono::milliseconds readWrite{5000};  // each read past the buffer, each write
  std::size_t perAddress = 64;              // open connections of one client address
  std::size_t workers = 16;
  std::size_t requestsPerConnection = 100;
  std::size_t maxHeaderBytes = 64u << 10;
  // Bodies up to this size are gathered before a worker sees the request; a
  // longer one is read by the worker (within `body`), which bounds the memory
  // a waiting connection holds.
  std::size_t bufferedBodyBytes = 256u << 10;
};

}  // namespace orq_server
