/*
 * Checks how the sample sorts its command line into its own typed fields and the process-wide
 * settings, and how a settings file is laid over both. The fixture clears those settings around
 * each test and provides a temporary folder for the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/orq-sample/SampleOptions.h"
#include "platform/system/Settings.h"

namespace {

class SampleOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings outlive a single test, so keys left by an earlier one could otherwise satisfy or
    // break the checks here.
    plat::Settings::Clear();
    std::random_device rd;
    // The random suffix keeps runs at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("spire-sample-options-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    plat::Settings::Clear();
    std::filesystem::remove_all(dir);
  }
  static SampleOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "orq-sample");
    return SampleOptions::Parse(int(args.size()), args.data());
  }
  std::filesystem::path dir;
};

// The sample's own options become typed fields (never settings); any other key is an SDK setting.
TEST_F(SampleOptionsTest, OwnOptionsAreTypedAndOtherKeysPassThroughToTheSdk) {
  const SampleOptions o = Parse({"--backend", "http://h", "--app-id=demo", "--verbose", "--orq.logRuntime", "true",
                                 "stray", "--data-dir", "D", "--render-ads", "a.png", "--ca"});
  EXPECT_EQ(o.backend, "http://h");
  EXPECT_EQ(o.appId, "demo");
  EXPECT_TRUE(o.verbose) << "a flag followed by another option";
  EXPECT_EQ(o.dataDir, "D");
  EXPECT_EQ(o.renderAds, "a.png");
  EXPECT_EQ(o.caFile, "true") << "a last key without a value reads as true, as the settings parser has it";
  EXPECT_EQ(plat::Settings::GetOr("orq.logRuntime", ""), "true");
  // The sample's own keys must not appear among the settings, where unknown keys such as
  // orq.logRuntime go.
  EXPECT_FALSE(plat::Settings::Get("backend"));
  EXPECT_FALSE(plat::Settings::Get("app-id"));
  // A flag also takes an explicit value, and "off" turns it off.
  EXPECT_FALSE(Parse({"--verbose", "off"}).verbose);
}

// The settings file is read after the command line: its keys win, the sample's own included.
TEST_F(SampleOptionsTest, SettingsFileWinsOverTheCommandLine) {
  const auto file = dir / "settings.json";
  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before it is loaded.
  std::ofstream(file) << R"({"app-id":"from-file","orq.environment":"Development"})";
  SampleOptions o = Parse({"--app-id", "from-cli", "--backend", "http://h", "--settings", file.c_str()});
  o.LoadSettingsFile();
  EXPECT_EQ(o.appId, "from-file");
  EXPECT_EQ(o.backend, "http://h");
  EXPECT_EQ(plat::Settings::GetOr("orq.environment", ""), "Development");

  // Parsing accepts a path to a file that does not exist; the error comes only when the file is
  // loaded.
  SampleOptions missing = Parse({"--settings", (dir / "none.json").c_str()});
  EXPECT_THROW(missing.LoadSettingsFile(), std::runtime_error);
}

}  // namespace
