/*
 * Checks that log text reaches listeners unchanged, whatever the console settings are. The fixture
 * registers a listener that collects level and text, and the tests compare that list. Console
 * switch, minimum level and listeners are shared by the whole process, so each test has to undo
 * its changes.
 */
#include "platform/system/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace plat {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    // The text is copied because the view need not stay valid after the callback.
    id = Log::AddListener([this](LogLevel l, std::string_view t) { lines.emplace_back(l, std::string(t)); });
  }
  void TearDown() override {
    // The listener captures this fixture, so it must be removed before the fixture is destroyed.
    Log::RemoveListener(id);
    Log::SetMinLevel(LogLevel::Info);
  }
  int id = 0;
  std::vector<std::pair<LogLevel, std::string>> lines;
};

TEST_F(LogTest, TextPassesVerbatimAtEveryLevel) {
  Log::Info("Load Data đã có");
  Log::Info("Chưa có data , tạo data mới");
  Log::Warning("braces {} and {0} and %s stay");
  // The length is given because a plain C string would end at the zero byte: 3 + 1 + 6 = 10.
  Log::Error(std::string_view("nul\0inside", 10));
  Log::SetMinLevel(LogLevel::Error);  // console only; listeners still get everything
  Log::Debug("debug");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].second, "Load Data đã có");
  EXPECT_EQ(lines[1].second, "Chưa có data , tạo data mới");
  EXPECT_EQ(lines[2], std::make_pair(LogLevel::Warning, std::string("braces {} and {0} and %s stay")));
  EXPECT_EQ(lines[3].second.size(), 10u);
  EXPECT_EQ(lines[4].first, LogLevel::Debug);
}

TEST_F(LogTest, ConsoleOnWithAnyTextDoesNotThrow) {
  Log::SetConsole(true);
  Log::SetMinLevel(LogLevel::Debug);
  // Would throw if the text were used as a format string.
  EXPECT_NO_THROW(Log::Debug("{} {:d} {"));
  Log::SetConsole(false);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(LogTest, ListenerMayLogAndRemoveItself) {
  int inner = 0;
  int selfId = 0;
  // The id is known only after AddListener returns, so the listener captures the variable by
  // reference.
  selfId = Log::AddListener([&](LogLevel, std::string_view) {
    ++inner;
    Log::Info("from listener");  // no recursion into listeners
    Log::RemoveListener(selfId);
  });
  Log::Info("one");
  Log::Info("two");
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(LogTest, ManyThreadsLoseNoLine) {
  std::atomic<int> count{0};
  int cid = Log::AddListener([&](LogLevel, std::string_view) { ++count; });
  std::vector<std::thread> threads;
  // 8 threads with 500 lines each give 4000. The fixture's listener also appends to its plain
  // vector here, so listeners must be called one at a time.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) Log::Info("batch sent");
    });
  for (auto& t : threads) t.join();
  Log::RemoveListener(cid);
  EXPECT_EQ(count.load(), 4000);
}

}  // namespace
}  // namespace plat
