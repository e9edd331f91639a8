#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"

namespace orq_server::test {
namespace {

using namespace std::chrono;

// A client from another loopback address that connects and then idles or
// sends its request one byte at a time.
class SlowClient {
 public:
  SlowClient(int port, SSL_CTX* tls, bool handshake) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
          connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    if (ok_ && tls && handshake) {
      ssl_ = SSL_new(tls);
      SSL_set_fd(ssl_, fd_);
      ok_ = SSL_connect(ssl_) == 1;
    }
  }
  ~SlowClient() {
    if (ssl_) SSL_free(ssl_);
    close(fd_);
  }
  bool ok() const { return ok_; }
  void Send(const std::string& bytes) {
    ssl_ ? (void)SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()))
         : (void)send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  // True once the server has closed the connection, whatever it sent before.
  bool ClosedByServer(milliseconds within) {
    const auto until = steady_clock::now() + within;
    for (;;) {
      const auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::max<long>(0, left))) <= 0) return false;
      char buf[256];
      if ((ssl_ ? SSL_read(ssl_, buf, sizeof buf) : recv(fd_, buf, sizeof buf, 0)) <= 0) return true;
    }
  }

 private:
  int fd_ = -1;
  SSL* ssl_ = nullptr;
  bool ok_ = false;
};

// 64 clients that hold connections without finishing a request (half idle,
// half trickling their header or body) must not delay anyone else; the
// tricklers are cut off by the header and body time-outs, and one address
// gets at most its cap.
TEST(SlowClientTest, NormalRequestIsAnsweredPromptlyWhileSlowClientsHoldConnections) {
  for (const bool https : {false, true}) {
    SCOPED_TRACE(https ? "https" : "http");
    ServerOptions options = https ? TestServer::HttpsOptions() : TestServer::HttpOptions();
    options.connections.header = milliseconds(1000);
    options.connections.body = milliseconds(1000);
    options.connections.idle = milliseconds(30'000);  // far beyond the test, even on a loaded machine
    options.connections.perAddress = 64;
    TestServer ts(options);
    SSL_CTX* tls = https ? SSL_CTX_new(TLS_client_method()) : nullptr;

    // Header tricklers never end their header; body tricklers send it whole,
    // then trickle a body short enough to be gathered or too long for that.
    const std::string headerTrickle = "POST /api/time/utctime HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: ";
    const std::string bodyHeader = "POST /api/user/set HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: ";
    std::vector<std::unique_ptr<SlowClient>> idle, trickling;
    for (int i = 0; i < 32; ++i) {
      idle.push_back(std::make_unique<SlowClient>(ts.server().Port(), tls, false));
      trickling.push_back(std::make_unique<SlowClient>(ts.server().Port(), tls, true));
      ASSERT_TRUE(idle.back()->ok() && trickling.back()->ok());
    }
    SlowClient overCap(ts.server().Port(), tls, false);
    EXPECT_TRUE(overCap.ClosedByServer(milliseconds(3000)));
    for (std::size_t k = 0; k < trickling.size(); ++k) {
      if (k % 3 == 1) trickling[k]->Send(bodyHeader + "100\r\n\r\n");
      if (k % 3 == 2) trickling[k]->Send(bodyHeader + "1000000\r\n\r\n");
    }

    std::atomic<bool> done{false};
    std::thread trickle([&] {
      for (std::size_t i = 0; !done; ++i) {
        for (std::size_t k = 0; k < trickling.size(); ++k) {
          trickling[k]->Send(std::string(1, k % 3 == 0 && i < headerTrickle.size() ? headerTrickle[i] : 'x'));
        }
        std::this_thread::sleep_for(milliseconds(50));
      }
    });
    std::this_thread::sleep_for(milliseconds(200));

    const auto start = steady_clock::now();
    auto res = ts.Client()->Get("/api/time/utctime");
    const auto took = steady_clock::now() - start;
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_LT(took, milliseconds(1000));

    // Still trickling past their time-outs: cut off; the idle ones are not yet.
    for (auto& c : trickling) EXPECT_TRUE(c->ClosedByServer(milliseconds(3000)));
    done = true;
    trickle.join();
    EXPECT_FALSE(idle.front()->ClosedByServer(milliseconds(0)));
    idle.clear();
    trickling.clear();
    if (tls) SSL_CTX_free(tls);
  }
}

}  // namespace
}  // namespace orq_server::test
