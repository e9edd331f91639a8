#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "server/net/ConnectionHub.h"
#include "server/net/ConnectionStream.h"
#include "server/net/MemoryStream.h"

namespace orq_server {

// What OrqServer needs of a GatedServer, whichever its base.
class ServerGate {
 public:
  virtual ~ServerGate() = default;
  virtual httplib::Server& Http() = 0;
  // Before listening: httplib's own settings (payload limit) are read then.
  virtual void StartConnections() = 0;
  // After the accept loop ended: closes every connection once its request is answered.
  virtual void StopConnections() = 0;
  // The raw reply to one raw request, served in memory without a socket.
  virtual std::string Answer(std::string_view request) = 0;
};

// An httplib server (Base: httplib::Server or httplib::SSLServer) whose
// accepted connections go to a ConnectionHub instead of occupying one pool
// thread each for their whole life; httplib still parses and routes every
// request. Also answers one raw request from memory (fuzzing, tests).
template <class Base>
class GatedServer final : public Base, public ServerGate {
 public:
  template <class... Args>
  GatedServer(ConnectionLimits limits, Args&&... args) : Base(std::forward<Args>(args)...), limits_(limits) {
    // The accept loop only hands sockets over; the hub's workers do the rest.
    this->new_task_queue = [] { return new InlineQueue; };
  }
  ~GatedServer() override { StopConnections(); }

  httplib::Server& Http() override { return *this; }
  void StartConnections() override {
    SSL_CTX* tls = nullptr;
    if constexpr (std::is_base_of_v<httplib::SSLServer, Base>) tls = this->ssl_context();
    hub_ = std::make_unique<ConnectionHub>(limits_, tls, [this](ConnectionStream& s, bool last) {
      bool closed = false;
      const bool ok = this->process_request(s, last, closed, [&s](httplib::Request& req) { req.ssl = s.Tls(); });
      return ok && !closed;
    });
  }
  void StopConnections() override {
    if (hub_) hub_->Stop();
  }
  std::string Answer(std::string_view request) override {
    MemoryStream stream(request);
    bool closed = false;
    this->process_request(stream, true, closed, nullptr);
    return stream.Output();
  }

 private:
  struct InlineQueue final : httplib::TaskQueue {
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
  };

  // Called by the accept loop (through InlineQueue) for every new socket.
  bool process_and_close_socket(socket_t sock) override {
    if (hub_) {
      hub_->Adopt(sock);
    } else {
      close(sock);
    }
    return true;
  }

  const ConnectionLimits limits_;
  std::unique_ptr<ConnectionHub> hub_;
};

}  // namespace orq_server
