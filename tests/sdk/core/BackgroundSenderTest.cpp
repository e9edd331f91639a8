#include "sdk/core/BackgroundSender.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace orq::test {
namespace {

// Batches one after another reuse the pool's connection instead of opening one each.
TEST(BackgroundSenderTest, SendsInARowShareOneConnection) {
  httplib::Server server;
  server.set_keep_alive_timeout(1);  // its stop waits for idle keep-alive connections
  std::mutex mutex;
  std::set<int> clientPorts;
  server.Post("/batch", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    clientPorts.insert(req.remote_port);
    res.set_content("{}", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  {
    BackgroundSender sender(1);
    plat::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/batch";
    request.method = "POST";
    request.body = "[]";
    for (int i = 0; i < 3; ++i) {
      sender.Post([&] { EXPECT_EQ(sender.SendBlocking(request).status, 200); }).wait();
    }
  }
  server.stop();
  thread.join();
  EXPECT_EQ(clientPorts.size(), 1u);
}

}  // namespace
}  // namespace orq::test
