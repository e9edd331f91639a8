#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/net/ConnectionHub.h"

namespace orq_server::test {
namespace {

// An accepted loopback socket and its client end.
struct LoopbackPair {
  int listener = -1, client = -1, accepted = -1;
  LoopbackPair() {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    socklen_t len = sizeof addr;
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    client = socket(AF_INET, SOCK_STREAM, 0);
    connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    accepted = accept(listener, nullptr, nullptr);
  }
  ~LoopbackPair() {
    close(client);
    close(listener);
  }
};

// Replies are written as header then body; Nagle would hold the body back
// until the client's delayed ACK.
TEST(ConnectionHubTest, AdoptedSocketsSendWithoutNagleDelay) {
  LoopbackPair pair;
  ASSERT_GE(pair.accepted, 0);
  ConnectionHub hub(ConnectionLimits{}, nullptr, [](ConnectionStream&, bool) { return false; });
  hub.Adopt(pair.accepted);
  int flag = 0;
  socklen_t len = sizeof flag;
  ASSERT_EQ(getsockopt(pair.accepted, IPPROTO_TCP, TCP_NODELAY, &flag, &len), 0);
  EXPECT_NE(flag, 0);
}

}  // namespace
}  // namespace orq_server::test
