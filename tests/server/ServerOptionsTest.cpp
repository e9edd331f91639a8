/*
 * Checks how ServerOptions::Parse turns a list of arguments, given without the program name, into
 * options. The tests cover the defaults, the field each given option ends up in, the merging of a
 * settings file with the command line, and the refusal of bad input by exception. No server is
 * started; settings files are written to the test's temporary directory.
 */
#include <gtest/gtest.h>

#include <chrono>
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
  // The numbers all differ, so an option stored in another's field shows up as a failure.
  const auto o = ServerOptions::Parse({"--port", "0", "--host", "0.0.0.0", "--http", "--cert", "c", "--key", "k",
                                       "--db", "d.db", "--request-log", "r.jsonl", "--faults", "f.json", "--seed",
                                       "s.json", "--admin", "--request-log-max-bytes", "1000",
                                       "--keep-alive-timeout", "3", "--header-timeout", "4", "--body-timeout", "6",
                                       "--max-connections-per-address", "7", "--workers", "9"});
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
  EXPECT_EQ(o.requestLogMaxBytes, 1000);
  // The time-outs are given as plain numbers and read as seconds.
  EXPECT_EQ(o.connections.idle, std::chrono::seconds(3));
  EXPECT_EQ(o.connections.header, std::chrono::seconds(4));
  EXPECT_EQ(o.connections.body, std::chrono::seconds(6));
  EXPECT_EQ(o.connections.perAddress, 7u);
  EXPECT_EQ(o.connections.workers, 9u);
}

TEST(ServerOptionsTest, CommandLineOverridesTheSettingsFileWhereverItStands) {
  const std::string path = ::testing::TempDir() + "/orq-settings.json";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Parse reads it.
  std::ofstream(path) << R"({"environment":1,"configData":{"a":1},"logBatchSize":5,"delayTimeSendScore":9,
                            "delaySendTimePlay":30,"appIds":["x"]})";
  // The option stands before the settings file on purpose: applying both simply from left to right
  // would end with the file's 5 instead of 12.
  const auto o = ServerOptions::Parse({"--log-batch-size", "12", "--settings", path});
  EXPECT_EQ(o.settings.environment, 1);
  // The file gives an object here, and the option keeps it as JSON text.
  EXPECT_EQ(o.settings.configData, R"({"a":1})");
  EXPECT_EQ(o.settings.logBatchSize, 12);
  EXPECT_EQ(o.settings.delayTimeSendScore, 9);
  EXPECT_EQ(o.settings.delaySendTimePlay, 30);
  EXPECT_EQ(o.settings.appIds, std::vector<std::string>{"x"});
}

TEST(ServerOptionsTest, RefusesBadInput) {
  const std::string bad = ::testing::TempDir() + "/orq-bad-settings.json";
  // Text where a number belongs. It must surface as std::invalid_argument like any other bad
  // option, not as the JSON library's own exception.
  std::ofstream(bad) << R"({"logBatchSize":"ten"})";
  // Besides unknown options and missing values, these cover numbers out of range and numbers with
  // trailing text: `12x` must not pass as 12. Zero is refused for the token lifetime, the workers,
  // the header time-out and the connection cap.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},           {"--port"},         {"--port", "abc"},        {"--port", "70000"},
      {"--port", "-1"},      {"--port", "12x"},  {"--environment", "2"},   {"--log-batch-size", "-1"},
      {"--settings", bad},   {"--settings", "/nonexistent.json"},         {"--token-ttl", "0"},
      {"--workers", "0"},    {"--header-timeout", "0"}, {"--max-connections-per-address", "0"},
      {"--request-log-max-bytes", "-1"},
  };
  for (const auto& args : cases) {
    EXPECT_THROW(ServerOptions::Parse(args), std::invalid_argument) << args[0] << ' ' << args.back();
  }
}

}  // namespace
}  // namespace orq_server
