/*
 * Finds the socket behind an HTTP request and shuts it down in both directions. A TLS request
 * gives its descriptor directly; for a plain one the process's open descriptors are searched for a
 * socket whose addresses match the request.
 */
#include "server/net/ConnectionDropper.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "server/net/SocketAddress.h"

namespace orq_server {
namespace {

// The server side of the connection: our port locally, the client's port remotely.
bool IsConnectionOf(int fd, const httplib::Request& req) {
  sockaddr_storage local{}, peer{};
  socklen_t localLen = sizeof local, peerLen = sizeof peer;
  // This fails for descriptors that are not sockets, such as files and pipes, which rules them
  // out.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) return false;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) return false;
  std::string localHost, peerHost;
  int localPort = 0, peerPort = 0;
  if (!SocketAddressText(local, localHost, localPort) || !SocketAddressText(peer, peerHost, peerPort)) return false;
  // The client's port alone is not enough, since two clients can use the same one; the host must
  // match too.
  return localPort == req.local_port && peerPort == req.remote_port && peerHost == req.remote_addr;
}

}  // namespace

bool ConnectionDropper::Drop(const httplib::Request& req) {
  int fd = -1;
  if (req.ssl) {
    fd = SSL_get_fd(req.ssl);
  } else {
    std::error_code ec;
    // If the directory cannot be opened, ec takes the error and the loop runs zero times, so Drop
    // returns false.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
      const int candidate = std::atoi(entry.path().filename().c_str());
      // Descriptors 0 to 2 are the standard streams and are skipped.
      if (candidate > 2 && IsConnectionOf(candidate, req)) {
        fd = candidate;
        break;
      }
    }
  }
  // shutdown, not close: httplib still owns the descriptor and closes it itself.
  return fd >= 0 && shutdown(fd, SHUT_RDWR) == 0;
}

}  // namespace orq_server
