#include "sdk/core/BackgroundSender.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace orq::test {
namespace {

using Clock = std::chrono::steady_clock;

// A loopback server whose /batch answers at once and /slow after 3 s (or when it stops).
class BatchServer {
 public:
  BatchServer() {
    server_.set_keep_alive_timeout(1);  // its stop waits for idle keep-alive connections
    server_.Post("/batch", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      clientPorts_.insert(req.remote_port);
      res.set_content("{}", "application/json");
    });
    server_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++slowSeen_;
      for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BatchServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  plat::HttpRequest Post(const std::string& path) const {
    plat::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port_) + path;
    request.method = "POST";
    request.body = "[]";
    return request;
  }
  size_t clientPorts() {
    std::lock_guard lock(mutex_);
    return clientPorts_.size();
  }
  int slowSeen() const { return slowSeen_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> slowSeen_{0};
  std::mutex mutex_;
  std::set<int> clientPorts_;
};

// Batches one after another reuse the pool's connection instead of opening one each.
TEST(BackgroundSenderTest, SendsInARowShareOneConnection) {
  BatchServer server;
  {
    BackgroundSender sender(1);
    const plat::HttpRequest request = server.Post("/batch");
    for (int i = 0; i < 3; ++i) {
      sender.Post([&] { EXPECT_EQ(sender.SendBlocking(request).status, 200); }).wait();
    }
  }
  EXPECT_EQ(server.clientPorts(), 1u);
}

// Quitting while every pool thread waits on a slow reply: Shutdown returns within a second,
// the sends in flight end aborted and the queued job never runs.
TEST(BackgroundSenderTest, ShutdownAbortsSendsInFlightWithinASecond) {
  BatchServer server;
  BackgroundSender sender(2);
  const plat::HttpRequest slow = server.Post("/slow");
  std::atomic<int> aborted{0}, ran{0};
  for (int i = 0; i < 3; ++i) {
    sender.Post([&] {
      ++ran;
      if (sender.SendBlocking(slow).status == 0) ++aborted;
    });
  }
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (server.slowSeen() < 2 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(server.slowSeen(), 2);
  const auto start = Clock::now();
  sender.Shutdown();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(aborted, 2);
}

}  // namespace
}  // namespace orq::test
