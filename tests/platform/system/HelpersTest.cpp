// Settings, Random, WallClock, Clipboard, UrlOpener.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/Clipboard.h"
#include "platform/system/JsonError.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/system/Settings.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/WallClock.h"
#include "tests/platform/system/TempDir.h"

namespace plat {
namespace {

TEST(Settings, CommandLine) {
  Settings::Clear();
  // Nine entries, the program name included. "--offline" is a flag because another option follows,
  // "--seed" takes the next word, and "level3" is left over. The bare "--" ends the options, so
  // "--trace" stays a flag and "--raw" is returned with its dashes.
  const char* argv[] = {"app", "--data-dir=/tmp/x", "--offline", "--seed", "42", "level3", "--trace", "--", "--raw"};
  auto rest = Settings::ParseCommandLine(9, argv);
  EXPECT_EQ(rest, (std::vector<std::string>{"level3", "--raw"}));
  EXPECT_EQ(Settings::GetOr("data-dir", ""), "/tmp/x");
  EXPECT_TRUE(Settings::GetBool("offline"));
  EXPECT_TRUE(Settings::GetBool("trace"));
  EXPECT_EQ(Settings::GetInt("seed"), 42);
  // A value that is not a number gives the caller's default instead of an error.
  EXPECT_EQ(Settings::GetInt("data-dir", -1), -1);
  EXPECT_FALSE(Settings::Get("missing"));
  Settings::Clear();
  EXPECT_FALSE(Settings::Get("seed"));
}

TEST(Settings, LoadFile) {
  Settings::Clear();
  test::TempDir dir;
  auto file = dir.path() / "settings.json";
  // The unnamed stream closes at the end of the statement, so the text is on disk before LoadFile
  // reads it.
  std::ofstream(file) << R"({"host":"https://127.0.0.1:8443","logRuntime":true,"timeout":5})";
  Settings::LoadFile(file);
  EXPECT_EQ(Settings::GetOr("host", ""), "https://127.0.0.1:8443");
  EXPECT_TRUE(Settings::GetBool("logRuntime"));
  EXPECT_EQ(Settings::GetInt("timeout"), 5);
  // Opening the stream again truncates the file. Settings are flat, so an object as a value is
  // refused.
  std::ofstream(file) << R"({"nested":{"a":1}})";
  EXPECT_THROW(Settings::LoadFile(file), JsonError);
  EXPECT_THROW(Settings::LoadFile(dir.path() / "missing.json"), std::runtime_error);
  Settings::Clear();
}

TEST(Random, SeedRepeatsAndRangesHold) {
  Random::Seed(7);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 10));
  Random::Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 10), a[i]);
  // The integer range excludes its upper bound: -2 to 3 yields -2 to 2. With five values and 2000
  // draws, missing either end is practically impossible for an even spread.
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-2, 3);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 3);
    sawLow |= v == -2;
    sawHigh |= v == 2;
    // Float bounds may come in reverse order, and both ends are allowed.
    float f = Random::Range(1.0f, 0.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(Random::Range(5, 1), 5);
  // The span is 4294967295, which does not fit an int, so the width has to be computed in a wider
  // type.
  int big = Random::Range(INT_MIN, INT_MAX);
  EXPECT_LT(big, INT_MAX);
}

TEST(WallClock, PinShiftReset) {
  using namespace std::chrono;
  auto t = system_clock::from_time_t(946684800);  // 2000-01-01T00:00:00Z
  WallClock::Pin(t);
  EXPECT_EQ(WallClock::Now(), t);
  WallClock::Shift(hours(25));
  EXPECT_EQ(WallClock::Now(), t + hours(25));
  // Midnight on January 1 plus 25 hours is 01:00 on January 2.
  EXPECT_EQ(WallClock::UtcNow().tm_mday, 2);
  WallClock::Reset();
  EXPECT_LT(abs(duration_cast<seconds>(WallClock::Now() - system_clock::now()).count()), 2);
  // Without a pin, the shift applies to the running clock: one hour back is 3600 seconds, with two
  // seconds allowed for the time between the calls.
  WallClock::Shift(hours(-1));
  EXPECT_NEAR(duration_cast<seconds>(system_clock::now() - WallClock::Now()).count(), 3600, 2);
  WallClock::Reset();
}

TEST(Clipboard, LocalValueAndBackend) {
  Clipboard::SetText("a1b2");
  EXPECT_EQ(Clipboard::GetText(), "a1b2");
  std::string system;
  // The added "!" proves that GetText asks the backend and does not return a local copy.
  Clipboard::SetBackend([&](const std::string& t) { system = t; }, [&] { return system + "!"; });
  Clipboard::SetText("x");
  EXPECT_EQ(system, "x");
  EXPECT_EQ(Clipboard::GetText(), "x!");
  // With the backend gone the local text is used again. It is "x" and not "a1b2", so SetText kept
  // it up to date while the backend was installed.
  Clipboard::SetBackend(nullptr, nullptr);
  EXPECT_EQ(Clipboard::GetText(), "x");
}

TEST(UrlOpener, LogsRecordsAndCallsHandler) {
  Log::SetConsole(false);
  std::vector<std::string> logged, opened;
  int id = Log::AddListener([&](LogLevel, std::string_view t) { logged.emplace_back(t); });
  UrlOpener::SetHandler([&](const std::string& u) { opened.push_back(u); });
  UrlOpener::OpenURL("market://details?id=com.orq.spiresiege");
  // The listener captures a local vector, so it must be gone before the test ends.
  Log::RemoveListener(id);
  EXPECT_EQ(UrlOpener::LastOpened(), "market://details?id=com.orq.spiresiege");
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("market://details"), std::string::npos);
  UrlOpener::Reset();
  EXPECT_EQ(UrlOpener::LastOpened(), "");
}

}  // namespace
}  // namespace plat
