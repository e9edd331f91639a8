#include <gtest/gtest.h>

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

TEST(Network, ForcedReachability) {
  EXPECT_TRUE(Network::IsReachable());
  Network::ForceReachable(false);
  EXPECT_FALSE(Network::IsReachable());
  Network::ForceReachable(true);
  EXPECT_TRUE(Network::IsReachable());
  Network::ForceReachable(std::nullopt);
  EXPECT_TRUE(Network::IsReachable());
}

}  // namespace
}  // namespace plat
