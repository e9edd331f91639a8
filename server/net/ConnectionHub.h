#pragma once

#include <openssl/ssl.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/net/ConnectionLimits.h"

namespace orq_server {

class ConnectionStream;


// Holds the accepted connections. A connection waits in epoll, costing no
// thread, until a whole request has arrived within its time-outs (bytes are
// gathered as they come, by a worker for an instant each time); only then does
// a worker answer it. Slow or idle clients therefore hold sockets, never
// workers, and one address may hold only `perAddress` of them.
class ConnectionHub {
 public:
  // Answers the request buffered in the stream (`last`: close after it);
  // false when the connection must close.
  using Serve = std::function<bool(ConnectionStream& stream, bool last)>;

  // `tls` null: plain connections.
  ConnectionHub(ConnectionLimits limits, SSL_CTX* tls, Serve serve);
  ~ConnectionHub();  // stops
  ConnectionHub(const ConnectionHub&) = delete;
  ConnectionHub& operator=(const ConnectionHub&) = delete;

  // Takes over an accepted socket; closes it at once past the per-address cap.
  void Adopt(int fd);
  // Closes every connection once the requests being answered are done.
  void Stop();

 private:
  struct Connection;
  using Clock = std::chrono::steady_clock;

  void Poll();
  void Work();
  // Gathers bytes, answers what is complete; false when the connection is done.
  bool Pump(Connection& c);
  void Park(Connection& c);
  void Close(std::uint64_t id);

  const ConnectionLimits limits_;
  SSL_CTX* const tls_;
  const Serve serve_;
  int epoll_ = -1;
  int wake_ = -1;  // eventfd that ends Poll

  std::mutex mutex_;
  std::condition_variable ready_cv_;
  std::map<std::uint64_t, std::unique_ptr<Connection>> connections_;
  std::map<std::string, std::size_t> perAddress_;
  std::deque<std::uint64_t> ready_;
  std::uint64_t nextId_ = 1;
  bool stopping_ = false;
  std::thread poller_;
  std::vector<std::thread> workers_;
};

}  // namespace orq_server
