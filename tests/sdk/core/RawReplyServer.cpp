#include "RawReplyServer.h"

#include <httplib.h>

#include <chrono>

namespace orq::test {

RawReplyServer::RawReplyServer(int status, std::string body, std::string contentType)
    : server_(std::make_unique<httplib::Server>()) {
  auto handler = [status, body, contentType](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    if (!body.empty()) res.set_content(body, contentType.c_str());
  };
  // One request a connection: a kept-alive client connection would hold stop() for the
  // whole keep-alive time-out (5 s).
  server_->set_keep_alive_max_count(1);
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RawReplyServer::~RawReplyServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace orq::test
