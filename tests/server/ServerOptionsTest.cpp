#include <gtest/gtest.h>

#include <fstream>

#include "server/ServerOptions.h"

namespace orq_server {
namespace {

TEST(ServerOptionsTest, DefaultsAreHttpsOnLoopbackWithAnInMemoryDatabase) {
  const auto o = ServerOptions::Parse({});
  EXPECT_TRUE(o.https);
  EXPECT_EQ(o.host, "127.0.0.1");
  EXPECT_EQ(o.dbFile, ":memory:");
  EXPECT_FALSE(o.admin);
  EXPECT_EQ(o.certFile, ServerOptions::DefaultCertFile());
  EXPECT_EQ(o.settings.logBatchSize, 10);
  EXPECT_EQ(o.settings.delayTimeSendScore, 20);
  EXPECT_EQ(o.settings.delaySendTimePlay, 0);
  EXPECT_EQ(o.settings.environment, 0);
}

TEST(ServerOptionsTest, ReadsEveryOption) {
  const auto o = ServerOptions::Parse({"--port", "0", "--host", "0.0.0.0", "--http", "--cert", "c", "--key", "k",
                                       "--db", "d.db", "--request-log", "r.jsonl", "--faults", "f.json", "--seed",
                                       "s.json", "--admin"});
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.host, "0.0.0.0");
  EXPECT_FALSE(o.https);
  EXPECT_EQ(o.certFile, "c");
  EXPECT_EQ(o.keyFile, "k");
  EXPECT_EQ(o.dbFile, "d.db");
  EXPECT_EQ(o.requestLogFile, "r.jsonl");
  EXPECT_EQ(o.faultsFile, "f.json");
  EXPECT_EQ(o.seedFile, "s.json");
  EXPECT_TRUE(o.admin);
}

TEST(ServerOptionsTest, CommandLineOverridesTheSettingsFileWhereverItStands) {
  const std::string path = ::testing::TempDir() + "/orq-settings.json";
  std::ofstream(path) << R"({"environment":1,"configData":{"a":1},"logBatchSize":5,"delayTimeSendScore":9,
                            "delaySendTimePlay":30,"appIds":["x"]})";
  const auto o = ServerOptions::Parse({"--log-batch-size", "12", "--settings", path});
  EXPECT_EQ(o.settings.environment, 1);
  EXPECT_EQ(o.settings.configData, R"({"a":1})");
  EXPECT_EQ(o.settings.logBatchSize, 12);
  EXPECT_EQ(o.settings.delayTimeSendScore, 9);
  EXPECT_EQ(o.settings.delaySendTimePlay, 30);
  EXPECT_EQ(o.settings.appIds, std::vector<std::string>{"x"});
}

TEST(ServerOptionsTest, RefusesBadInput) {
  const std::string bad = ::testing::TempDir() + "/orq-bad-settings.json";
  std::ofstream(bad) << R"({"logBatchSize":"ten"})";
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},           {"--port"},         {"--port", "abc"},        {"--port", "70000"},
      {"--port", "-1"},      {"--port", "12x"},  {"--environment", "2"},   {"--log-batch-size", "-1"},
      {"--settings", bad},   {"--settings", "/nonexistent.json"},         {"--token-ttl", "0"},
  };
  for (const auto& args : cases) {
    EXPECT_THROW(ServerOptions::Parse(args), std::invalid_argument) << args[0] << ' ' << args.back();
  }
}

}  // namespace
}  // namespace orq_server
