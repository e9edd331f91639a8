/*
 * Checks that command-line arguments reach the right typed fields of AppOptions. A table pairs
 * argument lists with check functions; one loop parses each list through Parsed and passes the
 * result to its check. The options are grouped by the part that uses them, such as run, sdk,
 * standins and script.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/spire-siege/AppOptions.h"

namespace {

using app::AppOptions;
using Fill = plat::StandinSettings::Fill;

// Puts a program name in front, since argv[0] is not an option. The vector is taken by value, so
// the case table stays unchanged. A failed parse is reported with its error text, but the options
// are still returned and checked.
AppOptions Parsed(std::vector<const char*> args) {
  args.insert(args.begin(), "spire-siege");
  AppOptions options;
  std::string error;
  EXPECT_TRUE(options.Parse(int(args.size()), args.data(), error)) << error;
  return options;
}

// Each option lands in the typed field that its part reads, in both value forms.
TEST(AppOptionsTest, EveryOptionReachesItsTypedSetting) {
  struct Case {
    std::vector<const char*> args;
    std::function<void(const AppOptions&)> check;
  };
  const Case cases[] = {
      {{}, [](const AppOptions& o) {
         // Without arguments the flags are off and the values listed here test as unset.
         EXPECT_FALSE(o.help || o.run.headless || o.run.trace || o.sdk.offline || o.standins.cloudTestMode);
         EXPECT_FALSE(o.run.frames || o.run.seconds || o.run.windowSize || o.folders.dataDir);
         EXPECT_FALSE(o.standins.ads.fill || o.standins.ads.latency || o.standins.ads.autoClose);
         EXPECT_FALSE(o.script.level || o.script.levels || o.script.autoplay);
       }},
      {{"--headless", "--frames", "90", "--window-size=320x480", "--screenshot", "a.png", "--trace"},
       [](const AppOptions& o) {
         EXPECT_TRUE(o.run.headless && o.run.trace);
         EXPECT_EQ(o.run.frames, 90);
         // Stops this check before the dereferences below if the size was not parsed; the loop
         // still goes on to the next case.
         ASSERT_TRUE(o.run.windowSize);
         EXPECT_EQ(o.run.windowSize->width, 320);
         EXPECT_EQ(o.run.windowSize->height, 480);
         EXPECT_EQ(o.run.screenshot, "a.png");
       }},
      {{"--seconds=2.5", "--input-script", "s.txt", "--frame-times", "t.txt", "--help"},
       [](const AppOptions& o) {
         EXPECT_TRUE(o.help);
         // Exact comparison works here because 2.5, like 0.25 and 1.5 further down, has an exact
         // binary form.
         EXPECT_EQ(o.run.seconds, 2.5);
         EXPECT_EQ(o.run.inputScript, "s.txt");
         EXPECT_EQ(o.run.frameTimes, "t.txt");
       }},
      {{"--data-dir", "D", "--resources", "R", "--orq-backend", "http://h", "--orq-ca", "c.pem", "--orq-settings",
        "o.json", "--offline"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.folders.dataDir, "D");
         EXPECT_EQ(o.folders.resources, "R");
         EXPECT_EQ(o.sdk.backend, "http://h");
         EXPECT_EQ(o.sdk.caFile, "c.pem");
         EXPECT_EQ(o.sdk.settingsFile, "o.json");
         EXPECT_TRUE(o.sdk.offline);
       }},
      {{"--ads-fill", "rate", "--ads-fill-rate", "0.25", "--ads-latency", "0", "--ads-fail-display", "--ads-show-seconds",
        "2", "--ads-close-early", "--ads-auto-close", "1.5", "--standins", "f.json", "--cloud-test-mode"},
       [](const AppOptions& o) {
         const auto& ads = o.standins.ads;
         // The word "rate" only selects the mode; the number comes from its own option,
         // --ads-fill-rate.
         EXPECT_EQ(ads.fill, Fill::Rate);
         EXPECT_EQ(ads.fillRate, 0.25);
         EXPECT_EQ(ads.latency, 0);
         EXPECT_EQ(ads.failDisplay, true);
         EXPECT_EQ(ads.showSeconds, 2);
         EXPECT_EQ(ads.closeEarly, true);
         EXPECT_EQ(ads.autoClose, 1.5);
         EXPECT_EQ(o.standins.file, "f.json");
         EXPECT_TRUE(o.standins.cloudTestMode);
       }},
      {{"--level", "7", "--plan", "drag:1.0", "--level-config", "c.json", "--level-random", "r.json", "--through-panels"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.script.level, 7);
         EXPECT_EQ(o.script.plan, "drag:1.0");
         EXPECT_EQ(o.script.levelConfig, "c.json");
         EXPECT_EQ(o.script.levelRandom, "r.json");
         EXPECT_TRUE(o.script.throughPanels);
       }},
      {{"--levels", "1-3", "--autoplay"}, [](const AppOptions& o) {
         // The range is still plain text at this stage, as is the plan above; parsing does not
         // split it into levels.
         EXPECT_EQ(o.script.levels, "1-3");
         EXPECT_TRUE(o.script.autoplay);
       }},
      // A later value replaces an earlier one, as before.
      {{"--ads-fill", "never", "--ads-fill=always", "--frames", "1", "--frames", "2"}, [](const AppOptions& o) {
         // The two value forms replace each other too: "--ads-fill never" gives way to
         // "--ads-fill=always", and 2 frames replace 1.
         EXPECT_EQ(o.standins.ads.fill, Fill::Always);
         EXPECT_EQ(o.run.frames, 2);
       }},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    // Names the arguments in every failure message, since all cases share the same loop.
    SCOPED_TRACE(line);
    c.check(Parsed(c.args));
  }
}

}  // namespace
