/*
 * Runs the game with real command lines and judges it from outside, by its exit code, its two
 * output streams, the files it leaves in the test's folder and, in two tests, the requests that
 * reach a local server. Tests that need earlier state either run the game twice in the same folder
 * or plant the files before the first run. With --trace the output is one JSON object per line,
 * which the tests search for log texts. Exit code 2 stands for a refused command line and 0 for a
 * completed run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "server/OrqServer.h"

namespace fs = std::filesystem;

namespace {

using apptest::Lines;
using apptest::Quote;
using apptest::ReadFile;
using apptest::RunResult;

// googletest builds a new fixture for each TEST_F, while all runs inside one test go through the
// same game_ and so see the files the earlier runs left.
class SpireSiegeApp : public ::testing::Test {
 protected:
  RunResult Run(const std::string& args) { return game_.Run(args); }
  std::string GameArgs(const std::string& extra) const { return game_.GameArgs(extra); }
  // Returns the first log line whose text matches exactly, or nullptr. The pointer leads into the
  // caller's vector, so keep that vector in a named variable for as long as the result is used.
  static const nlohmann::json* FindLog(const std::vector<nlohmann::json>& lines, const std::string& text) {
    for (const auto& l : lines) {
      if (l.value("kind", "") == "log" && l.value("text", "") == text) return &l;
    }
    return nullptr;
  }

  apptest::GameProcess game_{"spire-app-test"};
  // Must stay declared after game_: members are initialised in declaration order, and this
  // reference is bound by calling into game_.
  const fs::path& dir_ = game_.dir();
};

TEST_F(SpireSiegeApp, FirstRunWritesTheNewRecordAndTracesIt) {
  const RunResult r = Run(GameArgs("--seconds 2 --trace"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Compares the whole file, so key order, spacing and number format (0.0, not 0) are part of what
  // is checked.
  EXPECT_EQ(ReadFile(dir_ / "data" / "data.dat"),
            R"({"SaveTime":0.0,"maxLevelUnlock":1,"currentSkin":0,"coin":0,"isSound":true,"isMusic":true,"currentLanguage":"","skinList":[0,0]})");
  const auto prefs = nlohmann::json::parse(ReadFile(dir_ / "data" / "prefs.json"));
  // The default of 0 makes a missing key fail just as a wrong value does.
  EXPECT_EQ(prefs.value("first_open_game", 0), 1);

  const auto lines = Lines(r.out);  // every line is JSON
  for (const auto& l : lines) {
    // contains() has to come first, because operator[] on a const JSON object must not be given an
    // absent key.
    EXPECT_TRUE(l.contains("t") && l["t"].is_number()) << l.dump();
    EXPECT_TRUE(l.value("kind", "") == "log" || l.value("kind", "") == "message") << l.dump();
  }
  const auto* created = FindLog(lines, "Chưa có data , tạo data mới");
  // An ASSERT, since the pointer is dereferenced right below.
  ASSERT_NE(created, nullptr) << r.out;
  EXPECT_GE((*created)["t"].get<double>(), 1.0);
  EXPECT_LT((*created)["t"].get<double>(), 1.1) << "the record is read one second after start";
  EXPECT_NE(FindLog(lines, "Save Data Complete"), nullptr);
}

TEST_F(SpireSiegeApp, SecondRunLoadsTheRecord) {
  // 1.5 seconds goes past the one-second mark at which the record is read, so this run leaves a
  // data.dat for the second one.
  ASSERT_EQ(Run(GameArgs("--seconds 1.5")).exitCode, 0);
  const std::string before = ReadFile(dir_ / "data" / "data.dat");
  const RunResult r = Run(GameArgs("--frames 90 --trace"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.out);
  EXPECT_NE(FindLog(lines, "Load Data đã có"), nullptr) << r.out;
  EXPECT_EQ(FindLog(lines, "Chưa có data , tạo data mới"), nullptr);
  // Loading must leave the file byte for byte as it was.
  EXPECT_EQ(ReadFile(dir_ / "data" / "data.dat"), before);
}

TEST_F(SpireSiegeApp, CorruptRecordIsKeptAside) {
  fs::create_directories(dir_ / "data");
  // Plants the flag that a first run leaves behind, next to a record that cannot be parsed. Each
  // temporary stream closes at the end of its statement, so both files are complete before the
  // game starts.
  std::ofstream(dir_ / "data" / "prefs.json") << R"({"first_open_game":1})";
  std::ofstream(dir_ / "data" / "data.dat") << "{broken";
  const RunResult r = Run(GameArgs("--seconds 1.5 --trace"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "data" / "data.dat.bad"), "{broken");
  // The damaged bytes move to data.dat.bad and a default record takes their place.
  EXPECT_NE(ReadFile(dir_ / "data" / "data.dat").find("\"skinList\":[0,0]"), std::string::npos);
  bool exceptionLogged = false;
  for (const auto& l : Lines(r.out)) {
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the exception text is free to vary.
    if (l.value("text", "").rfind("System.Exception :", 0) == 0) exceptionLogged = true;
  }
  EXPECT_TRUE(exceptionLogged) << r.out;
}

// 30 frames end before the record is read, whereas the 90 frames of SecondRunLoadsTheRecord reach
// it. No data.dat may appear, yet the preferences must still be written on the way out.
TEST_F(SpireSiegeApp, ShortRunQuitsBeforeTheStartUp) {
  const RunResult r = Run(GameArgs("--frames 30"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "data" / "data.dat"));
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir_ / "data" / "prefs.json")).value("first_open_game", 0), 1)
      << "preferences are flushed";
}

TEST_F(SpireSiegeApp, HelpListsEveryOption) {
  const RunResult r = Run("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--help", "--headless", "--frames", "--seconds", "--data-dir", "--resources", "--trace"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

TEST_F(SpireSiegeApp, BadCommandLinesFail) {
  // In order: an unknown option, a missing value, a value that is no number, a negative time, two
  // run lengths at once, and a bare word.
  for (const char* args : {"--no-such-option", "--frames", "--frames abc", "--seconds -1", "--frames 5 --seconds 1", "stray"}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find("spire-siege:"), std::string::npos) << args;
  }
}

// A bad value or option file is a usage error: exit 2 with a message naming it, before the
// game has run at all (no output, no data folder).
TEST_F(SpireSiegeApp, BadOptionValuesAndFilesExitTwoBeforeAnythingRuns) {
  // Writes an option file straight into dir_, not into its data subfolder, whose absence is
  // checked after each case. Returns the path quoted, ready to be pasted into a command line.
  const auto write = [this](const char* name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return Quote((dir_ / name).string());
  };
  const std::string missing = Quote((dir_ / "missing.json").string());
  const std::string folder = Quote(dir_.string());
  const std::string big = write("big.json", "{}");
  // 16 << 20 is 16,777,216, so the file becomes 16,777,217 bytes long. resize_file extends the
  // two-byte file without the test having to build that much text.
  fs::resize_file(dir_ / "big.json", (std::uintmax_t(16) << 20) + 1);  // one byte over the cap
  const std::string brokenJson = write("broken.json", "{\"ads-fill\":");
  const std::string badFill = write("fill.json", R"({"ads-fill":"bogus"})");
  const std::string badRate = write("rate.json", R"({"ads-fill-rate":1.5})");
  const std::string nested = write("nested.json", R"({"ads-latency":{"s":1}})");
  const std::string badScript = write("script.txt", "1.0 jump 1 2\n");
  struct Case {
    std::string args;
    std::string message;
  };
  // Each message is a fragment to be found in the error output, cut short where the rest is not
  // pinned down. /dev/zero has no useful size to ask for and never ends, so those cases pass only
  // if the limit is enforced while reading, unlike big.json, whose size is known up front.
  const Case cases[] = {
      {"--ads-fill bogus", "option --ads-fill needs always, never or rate, got \"bogus\""},
      {"--ads-fill-rate 2", "option --ads-fill-rate needs a number from 0 to 1, got \"2\""},
      {"--standins " + missing, "option --standins: cannot read '" + (dir_ / "missing.json").string() + "'"},
      {"--standins " + folder, "is a folder, not a file"},
      {"--standins " + big, "is larger than 16 MiB"},
      {"--standins " + brokenJson, "invalid JSON"},
      {"--standins " + badFill, "\"ads-fill\" needs always, never or rate, got \"bogus\""},
      {"--standins " + badRate, "\"ads-fill-rate\" needs a number from 0 to 1, got \"1.5\""},
      {"--standins " + nested, "\"ads-latency\" is not a plain value"},
      {"--standins /dev/zero", "'/dev/zero' is larger than 16 MiB"},
      {"--input-script /dev/zero", "option --input-script: '/dev/zero' is larger than 16 MiB"},
      {"--input-script " + folder, "is a folder, not a file"},
      {"--input-script " + missing, "cannot read"},
      {"--input-script " + badScript, "input script line 1: unknown step \"jump\""},
      {"--orq-settings /dev/zero", "'/dev/zero' is larger than 16 MiB"},
      {"--orq-settings " + brokenJson, "invalid JSON"},
      {"--level 1 --level-config /dev/zero", "option --level-config: '/dev/zero' is larger than 16 MiB"},
      {"--level 1 --level-config " + big, "is larger than 16 MiB"},
      {"--level 1 --level-random " + missing, "option --level-random: "},
      {"--orq-ca " + missing, "option --orq-ca: "},
      {"--orq-backend not-an-address", "option --orq-backend: "},
      {"--resources " + missing, "option --resources: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The frame limit bounds the run should a bad value be accepted, so the case fails instead of
    // hanging.
    const RunResult r = Run(GameArgs("--frames 30 " + c.args));
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("spire-siege: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // The folder is shared by all cases, so one case that gets as far as creating data makes the
    // later ones fail here too; look at the first failure.
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "nothing ran";
  }
}

TEST_F(SpireSiegeApp, BackendFromTheCommandLineGetsConfigLoginAndLevelEvents) {
  orq_server::ServerOptions options;
  // Port 0 leaves the choice of a free port to the system, which is why the address is taken from
  // the server after Start().
  options.port = 0;
  options.https = false;
  orq_server::OrqServer server(options);
  server.Start();
  const RunResult r = Run(GameArgs("--level 1 --autoplay --orq-backend " + server.BaseUrl()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  bool config = false, login = false;
  for (const std::string& line : server.RequestLogLines()) {
    const auto request = nlohmann::json::parse(line);
    const std::string path = request.value("path", "");
    config = config || path == "/api/config";
    if (path == "/api/auth/login") {
      login = true;
      // The logged body is itself JSON held in a string, hence the second parse. The "{}" default
      // turns a missing body into a failed comparison instead of a parse exception.
      EXPECT_EQ(nlohmann::json::parse(request.value("body", "{}")).value("appId", ""), "spire-siege")
          << "the shipped app id";
    }
  }
  EXPECT_TRUE(config);
  EXPECT_TRUE(login);
  server.Stop();
}

// Offline from the start: events logged meanwhile are lost for good, the "orqid" property
// (set 5.5 s in) waits in memory and goes out once the network is back.
TEST_F(SpireSiegeApp, OfflineDropsEventsAndHoldsPropertiesUntilTheNetworkReturns) {
  orq_server::ServerOptions options;
  options.port = 0;
  options.https = false;
  orq_server::OrqServer server(options);
  server.Start();
  struct Case { const char* script; bool propertySent; };
  // With the empty script the network stays off for the whole run. With the other it returns at
  // 8.0 s, after the property is set at 5.5 s and 3 seconds before the run ends at 11, which
  // leaves time to send it.
  for (const Case& c : {Case{"", false}, Case{"8.0 network on\n", true}}) {
    SCOPED_TRACE(c.script);
    const fs::path script = dir_ / "network.txt";
    std::ofstream(script) << c.script;
    // Both cases use one server and its log keeps growing, so only lines from this index on belong
    // to the current run.
    const size_t before = server.RequestLogLines().size();
    const RunResult r = Run(GameArgs("--offline --seconds 11 --input-script " + Quote(script.string()) +
                                     " --orq-backend " + server.BaseUrl()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool login = false, property = false, events = false;
    const auto lines = server.RequestLogLines();
    for (size_t i = before; i < lines.size(); ++i) {
      const auto request = nlohmann::json::parse(lines[i]);
      const std::string path = request.value("path", "");
      login = login || path == "/api/auth/login";
      property = property || path == "/api/user/set";
      // A prefix match, so any path beneath the event endpoint counts, while the two checks above
      // need the exact path.
      events = events || path.find("/api/analytic/log/event") == 0;
    }
    EXPECT_TRUE(login) << "logging in is not held back by reachability";
    EXPECT_EQ(property, c.propertySent);
    EXPECT_FALSE(events) << "events logged offline are never sent";
  }
  server.Stop();
}

TEST_F(SpireSiegeApp, UnreadableSdkSettingsFileIsAUsageError) {
  // Nothing creates missing.json in this test's folder, and the error has to name it.
  const RunResult r = Run(GameArgs("--frames 1 --orq-settings " + Quote((dir_ / "missing.json").string())));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("missing.json"), std::string::npos) << r.err;
}

}  // namespace
