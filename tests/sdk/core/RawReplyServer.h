#pragma once
// A bare loopback server that answers every request with one fixed status
// and body (the backend always fills error bodies; this one can leave them out).
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace orq::test {

class RawReplyServer {
 public:
  RawReplyServer(int status, std::string body, std::string contentType = "text/plain");
  ~RawReplyServer();
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace orq::test
