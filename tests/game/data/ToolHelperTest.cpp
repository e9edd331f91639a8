/*
 * Checks the ToolHelper functions against fixed expected values: number and time texts, date
 * arithmetic, list helpers, cloning and a small web fetch. Tests that depend on the current time
 * use the PinnedClock fixture, which fixes both the clock and the time zone and restores them
 * afterwards. The web tests run against a local server on its own thread, which has to be stopped
 * and joined before the test ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <thread>

#include <httplib.h>

#include "game/data/LevelRecordsJson.h"
#include "game/data/ToolHelper.h"
#include "game/data/ToolHelperClone.h"
#include "platform/system/Random.h"
#include "platform/system/WallClock.h"

using game::DateTime;
using game::ToolHelper;
using namespace std::chrono;

namespace {

struct FormatCase {
  double n;
  const char* text;
};

// Below 1000 the fraction is cut off, not rounded: 999.9 gives "999". From 1000 on the value is
// divided by 1000 per suffix and shown with two decimals, or none when they would be zero. The
// suffix is chosen before rounding, so 999999 becomes "1000 K" and not "1 M". 4.2e170 is 420 times
// 1000^56 and uses the last suffix; 2e171 would need a 57th power and gives an empty text.
TEST(ToolHelperFormat, FormatDouble) {
  const FormatCase cases[] = {
      {0, "0"},          {5.7, "5"},           {999.9, "999"},         {-12.5, "-12"},
      {1000, "1 K"},     {1500, "1.50 K"},     {123456, "123.46 K"},   {999999, "1000 K"},
      {1234567, "1.23 M"}, {2000000, "2 M"},   {3.5e9, "3.50 B"},      {1e12, "1 T"},
      {1e15, "1 a"},     {2.5e18, "2.50 b"},   {5e90, "5 z"},          {3e93, "3 aa"},
      {4.2e170, "420 az"}, {2e171, ""},        {1e300, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToolHelper::FormatDouble(c.n), c.text) << c.n;
}

TEST(ToolHelperFormat, FormatDouble2) {
  const FormatCase cases[] = {
      {0, "0"}, {0.01, "0"}, {0.5, "0"}, {7.9, "7"}, {999.99, "999"}, {1000, "1 K"}, {0.001, "0"}, {2500000, "2.50 M"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToolHelper::FormatDouble2(c.n), c.text) << c.n;
}

// At most two decimals, rounded, with trailing zeros dropped: 1.999 rounds to 2.00 and shows as
// "2".
TEST(ToolHelperFormat, FormatFloat) {
  const FormatCase cases[] = {{2.5, "2.5"}, {2.0, "2"}, {0, "0"}, {1.234, "1.23"}, {1.999, "2"}, {10.10, "10.1"}, {-3.5, "-3.5"}};
  for (const auto& c : cases) EXPECT_EQ(ToolHelper::FormatFloat(c.n), c.text) << c.n;
}

// Unlike FormatDouble, whole values keep their decimals ("1.00 K"), and from 1e15 on an exponent
// replaces the suffix. The negative case, -5000, stays unscaled.
TEST(ToolHelperFormat, FormatLong) {
  const struct {
    int64_t n;
    const char* text;
  } cases[] = {
      {0, "0"}, {999, "999"}, {-5000, "-5000"}, {1000, "1.00 K"}, {1500, "1.50 K"}, {999999, "1000.00 K"},
      {1000000, "1.00 M"}, {2500000000, "2.50 B"}, {7000000000000, "7.00 T"}, {1000000000000000, "1.00e15"},
      {1234567890123456789, "1.23e18"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToolHelper::FormatLong(c.n), c.text) << c.n;
}

TEST(ToolHelperFormat, FormatMultiplier) {
  const FormatCase cases[] = {
      {0, "0.00"}, {2, "2.00"}, {999.5, "999.50"}, {1000, "1.00 K"}, {2e6, "2.00 M"},
      {3.25e9, "3.25 B"}, {4e12, "4.00 T"}, {1e15, "1.00e15"}, {5.678e20, "5.68e20"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToolHelper::FormatMultiplier(c.n), c.text) << c.n;
}

// The index is the power of 1000: five entries up to " T", then 26 from " a" to " z" and 26 from "
// aa" to " az", 57 in all.
TEST(ToolHelperFormat, TextFormatSuffixes) {
  ASSERT_EQ(ToolHelper::TextFormat.size(), 57u);
  EXPECT_EQ(ToolHelper::TextFormat[0], " ");
  EXPECT_EQ(ToolHelper::TextFormat[4], " T");
  EXPECT_EQ(ToolHelper::TextFormat[5], " a");
  EXPECT_EQ(ToolHelper::TextFormat[30], " z");
  EXPECT_EQ(ToolHelper::TextFormat[31], " aa");
  EXPECT_EQ(ToolHelper::TextFormat[56], " az");
}

// GetTextTime drops whole days while GetTextTimeLarge keeps counting hours: 90000 seconds is a day
// and an hour, so "01:00:00" against "25:00:00". The ignore flag leaves out the hours only when
// the hours to be shown are zero, which is why 86400 gives "00:00" in one and "24:00:00" in the
// other.
TEST(ToolHelperTime, TextTime) {
  const struct {
    double sec;
    bool ignore;
    const char* time;
    const char* large;
  } cases[] = {
      {3725, false, "01:02:05", "01:02:05"},
      {125, true, "02:05", "02:05"},
      {125, false, "00:02:05", "00:02:05"},
      {90000, false, "01:00:00", "25:00:00"},
      {86400, true, "00:00", "24:00:00"},
      {0, false, "00:00:00", "00:00:00"},
      {36000 + 600 + 10, false, "10:10:10", "10:10:10"},
      {360000, true, "04:00:00", "100:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolHelper::GetTextTime(c.sec, c.ignore), c.time) << c.sec;
    EXPECT_EQ(ToolHelper::GetTextTimeLarge(c.sec, c.ignore), c.large) << c.sec;
  }
  EXPECT_EQ(ToolHelper::GetTextTime(1e300, false), "");
  EXPECT_EQ(ToolHelper::GetTextTime(std::nan(""), false), "");
  EXPECT_EQ(ToolHelper::GetTextTimeLarge(1e300, false), "");
}

// Hours are the total and don't wrap at 24, while minutes and seconds are what remains: 3725 is 1
// h, 2 min and 5 s. Fractions are cut off.
TEST(ToolHelperTime, HoursMinutesSeconds) {
  EXPECT_EQ(ToolHelper::GetHours(3725), 1);
  EXPECT_EQ(ToolHelper::GetMinutes(3725), 2);
  EXPECT_EQ(ToolHelper::GetSeconds(3725), 5);
  EXPECT_EQ(ToolHelper::GetHours(90000), 25);
  EXPECT_EQ(ToolHelper::GetMinutes(59.9f), 0);
  EXPECT_EQ(ToolHelper::GetSeconds(59.9f), 59);
}

DateTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return DateTime{sys_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s};
}

// Pins the wall clock to a local time; the zone is UTC so local and pinned values agree.
class PinnedClock : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied before setenv, which may invalidate the pointer from getenv.
    if (tz) oldTz_ = tz;
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
    plat::WallClock::Pin(system_clock::time_point{At(2024, 3, 10, 14, 30, 0)});
  }
  void TearDown() override {
    plat::WallClock::Reset();
    // An unset TZ differs from an empty one, so it is removed again instead of being set to "".
    // The environment and the clock are shared by the whole process and would leak into later
    // tests.
    if (hadTz_) {
      setenv("TZ", oldTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  std::string oldTz_;
  bool hadTz_ = false;
};

TEST_F(PinnedClock, SecondCounts) {
  const double expected = static_cast<double>(duration_cast<seconds>(At(2024, 3, 10, 14, 30, 0) - At(2000, 1, 1)).count());
  EXPECT_EQ(ToolHelper::ConvertToUnixTimeNow(), expected);
  EXPECT_EQ(ToolHelper::ConvertToUnixTime(At(2000, 1, 2)), 86400.0);
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(0), At(2000, 1, 1));
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(expected), At(2024, 3, 10, 14, 30, 0));
  // Seconds count from 2000-01-01, so a day and half a second before that is 23:59:59.5 on 30
  // December 1999. Values that can't be held as a date, and NaN, fall back to the start of the
  // count.
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(-86400.5), At(1999, 12, 30, 23, 59, 59) + milliseconds{500});
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(1e300), At(2000, 1, 1));
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(-1e12), At(2000, 1, 1));
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(std::nan("")), At(2000, 1, 1));
  EXPECT_EQ(ToolHelper::UnixTimeStampSeverToDateTime(0), At(1970, 1, 1));
  // This one counts milliseconds from 1970: 86,401,500 ms is one day and 1.5 seconds.
  EXPECT_EQ(ToolHelper::UnixTimeStampSeverToDateTime(86'401'500), At(1970, 1, 2, 0, 0, 1) + milliseconds{500});
}

TEST_F(PinnedClock, IsPassNextDay) {
  // Calendar dates decide, not 24 hours elapsed: this moment is only about 14.5 hours before the
  // pinned time.
  EXPECT_TRUE(ToolHelper::IsPassNextDay(At(2024, 3, 9, 23, 59, 59)));   // yesterday
  EXPECT_FALSE(ToolHelper::IsPassNextDay(At(2024, 3, 10, 0, 0, 1)));    // earlier today
  EXPECT_TRUE(ToolHelper::IsPassNextDay(At(2024, 2, 28)));              // last month
  EXPECT_TRUE(ToolHelper::IsPassNextDay(At(2023, 12, 31)));             // last year
  EXPECT_FALSE(ToolHelper::IsPassNextDay(At(2024, 3, 10, 20, 0, 0)));   // later today
  const double yesterday = ToolHelper::ConvertToUnixTime(At(2024, 3, 9, 12, 0, 0));
  const double thisMorning = ToolHelper::ConvertToUnixTime(At(2024, 3, 10, 8, 0, 0));
  EXPECT_TRUE(ToolHelper::IsPassNextDay(yesterday));
  EXPECT_FALSE(ToolHelper::IsPassNextDay(thisMorning));
  // The day changes at local midnight.
  plat::WallClock::Pin(system_clock::time_point{At(2024, 3, 11, 0, 0, 1)});
  EXPECT_TRUE(ToolHelper::IsPassNextDay(thisMorning));
}

TEST_F(PinnedClock, SecondsLeft) {
  EXPECT_EQ(ToolHelper::GetSecondsLeft(15, 0, 0), 1800);
  EXPECT_EQ(ToolHelper::GetSecondsLeft(14, 30, 0), 0);
  EXPECT_EQ(ToolHelper::GetSecondsLeft(14, 0, 0), -1800);  // same hour: no day added
  // The pinned 14:30 is 52200 seconds into the day. 13:00 is 5400 seconds earlier and in an
  // earlier hour, so a day is added: 81000.
  EXPECT_EQ(ToolHelper::GetSecondsLeft(13, 0, 0), 86400 - 5400);
  EXPECT_EQ(ToolHelper::GetSecondsLeft(0, 0, 0), 86400 - 52200);
}

TEST(ToolHelperLists, SmallestAndRandom) {
  EXPECT_EQ(ToolHelper::GetIndexOfSmallestNumber(std::vector<int>{3, 1, 2, 1}), (std::vector<int>{1, 3}));
  EXPECT_EQ(ToolHelper::GetIndexOfSmallestNumber(std::vector<float>{2.5f}), (std::vector<int>{0}));
  EXPECT_TRUE(ToolHelper::GetIndexOfSmallestNumber(std::vector<int>{}).empty());

  const std::vector<int> list{10, 20, 30};
  // A fixed seed makes the draws repeatable; 200 of them leave ample room for each of the three
  // values to turn up.
  plat::Random::Seed(7);
  std::vector<int> seen;
  for (int i = 0; i < 200; ++i) seen.push_back(ToolHelper::GetRandomInList(list));
  for (int v : list) EXPECT_NE(std::find(seen.begin(), seen.end(), v), seen.end()) << v;
  EXPECT_THROW(ToolHelper::GetRandomInList(std::vector<int>{}), std::out_of_range);
}

struct NotSerializable {
  int x = 0;
};

TEST(ToolHelperClone, DeepCopies) {
  game::LevelData level;
  level.level = 4;
  level.listTower.resize(1);
  level.listTower[0].listBlock.push_back(game::Block{2, {game::ObjectData{"tg_3", 1.5f}}});

  auto copy = ToolHelper::Clone(&level);
  ASSERT_TRUE(copy.has_value());
  // Changed after cloning: a copy that shared its towers with the source would now show "e_0".
  // CloneJson below runs after this change and so must show it.
  level.listTower[0].listBlock[0].data[0].typeObject = "e_0";
  EXPECT_EQ(copy->level, 4);
  EXPECT_EQ(copy->listTower[0].listBlock[0].typeBlock, 2);
  EXPECT_EQ(copy->listTower[0].listBlock[0].data[0].typeObject, "tg_3");
  EXPECT_EQ(copy->listTower[0].listBlock[0].data[0].point, 1.5f);

  EXPECT_FALSE(ToolHelper::Clone<game::LevelData>(nullptr).has_value());
  const game::LevelData viaJson = ToolHelper::CloneJson(level);
  EXPECT_EQ(viaJson.listTower[0].listBlock[0].data[0].typeObject, "e_0");

  NotSerializable ns;
  try {
    ToolHelper::Clone(&ns);
    // Reached only if Clone returns normally. FAIL records the failure and leaves the test; it
    // doesn't throw, so the handler below can't swallow it.
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "The type must be serializable. (Parameter 'source')");
  }
}

TEST(ToolHelperWeb, FirstEightyCharactersOfASuccessfulReply) {
  httplib::Server server;
  // The expected reply is 80 characters but 82 bytes, so cutting at 80 bytes would lose the last
  // "è".
  const std::string body = std::string(78, 'a') + "éèxyz";  // the 79th and 80th characters take two bytes each
  server.Get("/ok", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/html"); });
  server.Get("/short", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
  server.Get("/298", [](const httplib::Request&, httplib::Response& res) {
    res.status = 298;
    res.set_content("edge", "text/plain");
  });
  server.Get("/299", [](const httplib::Request&, httplib::Response& res) {
    res.status = 299;
    res.set_content("past", "text/plain");
  });
  server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("not found", "text/plain");
  });
  // Bound before the thread starts, so the port is known when the addresses are built.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  // EXPECT and not ASSERT from here on: an early return would skip the join, and destroying a
  // joinable thread ends the program.
  EXPECT_EQ(ToolHelper::GetHtmlFromUri(base + "/ok"), std::string(78, 'a') + "éè");
  EXPECT_EQ(ToolHelper::GetHtmlFromUri(base + "/short"), "hi");
  // These two fix the upper edge of success: 298 still returns its body, 299 doesn't.
  EXPECT_EQ(ToolHelper::GetHtmlFromUri(base + "/298"), "edge");
  EXPECT_EQ(ToolHelper::GetHtmlFromUri(base + "/299"), "");
  EXPECT_EQ(ToolHelper::GetHtmlFromUri(base + "/missing"), "");
  // Stopping makes listen_after_bind return, without which the join would wait forever.
  server.stop();
  thread.join();
}

// A failed connection and a malformed address both come back as empty text, not as an exception.
TEST(ToolHelperWeb, UnreachableAddressGivesEmptyText) {
  EXPECT_EQ(ToolHelper::GetHtmlFromUri("http://127.0.0.1:1/"), "");
  EXPECT_EQ(ToolHelper::GetHtmlFromUri("not a url"), "");
}

}  // namespace
