#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/Network.h"
#include "platform/net/Url.h"

namespace plat {
namespace {

TEST(Url, EncodeDecode) {
  struct Case { const char* raw; const char* encoded; };
  for (Case c : {Case{"abc-_.~XYZ019", "abc-_.~XYZ019"}, Case{"a b", "a%20b"}, Case{"a+b=c&d", "a%2Bb%3Dc%26d"},
                 Case{"Việt", "Vi%E1%BB%87t"}, Case{"/?#%", "%2F%3F%23%25"}, Case{"", ""}}) {
    EXPECT_EQ(Url::Encode(c.raw), c.encoded) << c.raw;
    EXPECT_EQ(Url::Decode(c.encoded), c.raw) << c.encoded;
  }
  EXPECT_EQ(Url::Decode("a+b%2"), "a+b%2");  // malformed escape kept
  EXPECT_EQ(Url::Decode("a+b", true), "a b");
  EXPECT_EQ(Url::Decode("%zz%4"), "%zz%4");
  EXPECT_EQ(Url::BuildQuery({{"id", "1"}, {"name", "x y"}}), "id=1&name=x%20y");
}

class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Network::Reset();
    Network::SetSystemProbe([this] { return systemUp; });
  }
  void TearDown() override { Network::Reset(); }
  bool systemUp = true;
};

TEST_F(NetworkTest, ForcingWinsOverEverything) {
  EXPECT_TRUE(Network::IsReachable());
  Network::ForceReachable(false);
  Network::ReportConnected();
  EXPECT_FALSE(Network::IsReachable());
  Network::ForceReachable(true);
  systemUp = false;
  Network::ReportConnectFailed();
  EXPECT_TRUE(Network::IsReachable());
  Network::ForceReachable(std::nullopt);
  EXPECT_FALSE(Network::IsReachable());  // back to the real signal: the failed connect
}

TEST_F(NetworkTest, TransfersDecideWhileTheirReportIsFresh) {
  Network::SetTiming({std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
  // A failed connect: offline until the retry time, then the system's view again.
  Network::ReportConnectFailed();
  EXPECT_FALSE(Network::IsReachable());
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(Network::IsReachable());
  // A transfer that reached its host counts over a system without outside network
  // (a backend on loopback), and a newer failure counts over it.
  systemUp = false;
  Network::SetSystemProbe([this] { return systemUp; });  // drop the cached view
  EXPECT_FALSE(Network::IsReachable());
  Network::ReportConnected();
  EXPECT_TRUE(Network::IsReachable());
  Network::ReportConnectFailed();
  EXPECT_FALSE(Network::IsReachable());
  Network::ReportConnected();
  EXPECT_TRUE(Network::IsReachable());
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FALSE(Network::IsReachable());
}

}  // namespace
}  // namespace plat
