/*
 * Checks how clip data is read from JSON and whether the shipped bodies carry what gameplay asks
 * of them. The first half feeds literal text to Parse: one good document covering each event form,
 * then a table of broken ones that must throw JsonError. The second half goes through Load, which
 * finds a body by name, and compares its clips, events and skins with lists kept here. Loading
 * signals a missing body with null, while malformed text is an exception.
 */
#include <gmock/gmock.h>

#include <set>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationSet.h"
#include "platform/system/JsonError.h"
#include "platform/system/Resources.h"

using namespace plat;

namespace {

// Events come either as an object, mapping a name to one time or to a list of times, or as an
// array of name/time objects. Both forms end up in one list ordered by time, whatever the order in
// the text: "end" at 0.5 is written before "active" at 0.25, yet "active" must come first.
TEST(AnimationSet, ReadsBothEventFormsSortedByTime) {
  auto set = AnimationSet::Parse(R"({"animations":{
      "atk":{"duration":0.5,"events":{"end":0.5,"active":0.25}},
      "multi":{"duration":1,"loop":true,"events":[{"name":"step","time":0.75},{"name":"step","time":0.25}]},
      "steps":{"duration":1,"events":{"tick":[0.5,0.1]}}},
    "skins":["default","skin_knight"]})");
  const AnimationClip* atk = set->Find("atk");
  ASSERT_NE(atk, nullptr);
  EXPECT_FALSE(atk->loop);
  ASSERT_EQ(atk->events.size(), 2u);
  EXPECT_EQ(atk->events[0].name, "active");
  EXPECT_EQ(atk->events[0].ticks, Time::SecondsToTicks(0.25));
  EXPECT_EQ(atk->events[1].name, "end");
  EXPECT_EQ(atk->durationTicks, Time::SecondsToTicks(0.5));
  EXPECT_TRUE(set->Find("multi")->loop);
  EXPECT_EQ(set->Find("multi")->events[0].time, 0.25);
  // One name with a list of times gives one event per time, and these are sorted too, so [0.5,
  // 0.1] starts with 0.1.
  EXPECT_EQ(set->Find("steps")->events[0].time, 0.1);
  EXPECT_TRUE(set->HasSkin("skin_knight"));
  EXPECT_FALSE(set->HasSkin("skin_ninja"));
  EXPECT_EQ(set->Find("nope"), nullptr);
}

class BadSet : public ::testing::TestWithParam<const char*> {};

// The JSON text is streamed into the failure message, because the generated test name only carries
// an index.
TEST_P(BadSet, IsRejected) { EXPECT_THROW(AnimationSet::Parse(GetParam()), JsonError) << GetParam(); }

// Each row breaks one rule. Besides the marked ones: a negative or text duration, an event before
// 0 (after 1 is just as bad), an array event without a name, a numeric loop flag, animations that
// are not an object, a skin that is not a string, a root that is not an object, and cut-off text.
// The last one shows that syntax errors must also surface as JsonError.
INSTANTIATE_TEST_SUITE_P(Table, BadSet,
                         ::testing::Values(R"({"animations":{"a":{}}})",                          // no duration
                                           R"({"animations":{"a":{"duration":0}}})",              // zero length
                                           R"({"animations":{"a":{"duration":-1}}})",
                                           R"({"animations":{"a":{"duration":"1"}}})",
                                           R"({"animations":{"a":{"duration":1,"events":{"e":2}}}})",  // after end
                                           R"({"animations":{"a":{"duration":1,"events":{"e":-0.1}}}})",
                                           R"({"animations":{"a":{"duration":1,"events":[{"time":0.5}]}}})",
                                           R"({"animations":{"a":{"duration":1,"loop":1}}})",
                                           R"({"animations":[]})", R"({"skins":[1]})", R"([1,2])", R"({"animations":)"));

TEST(AnimationSet, LoadCachesAndReportsMissingFiles) {
  // Two loads of one name must give the same object, not merely equal content. An absent body
  // gives null instead of throwing, so callers have to test the result.
  auto a = AnimationSet::Load("hero");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AnimationSet::Load("hero"), a);
  EXPECT_EQ(AnimationSet::Load("no_such_body"), nullptr);
}

// The shipped bodies must carry what the gameplay plays and listens for.
TEST(ShippedAnimations, HeroHasEveryAnimationEventAndSkin) {
  auto hero = AnimationSet::Load("hero");
  ASSERT_NE(hero, nullptr);
  // Every name here is needed twice, plain and with the "pow_" prefix, so the loop below makes 28
  // lookups. A clip that gameplay starts by name belongs in this list.
  const std::vector<std::string> names = {"die", "die_burn", "die_freeze", "die_poison", "find_baby", "find_food",
                                          "idle", "lose", "run", "win", "z_run_backup", "fly_start", "fly_idle",
                                          "fly_end"};
  // A missing clip counts as a missing event, so the expectation fails with a message instead of
  // following a null pointer.
  auto hasEvent = [&](const std::string& clip, const std::string& ev) {
    const AnimationClip* c = hero->Find(clip);
    if (!c) return false;
    for (const auto& e : c->events)
      if (e.name == ev) return true;
    return false;
  };
  for (const auto& n : names) {
    EXPECT_NE(hero->Find(n), nullptr) << n;
    EXPECT_NE(hero->Find("pow_" + n), nullptr) << "pow_" << n;
  }
  EXPECT_TRUE(hasEvent("pow_atk", "active"));
  EXPECT_TRUE(hasEvent("pow_atk", "end"));
  // The loop variables are std::string rather than auto because the braces hold C strings, which
  // could not be joined with +.
  for (const std::string prefix : {"", "pow_"}) {
    EXPECT_TRUE(hasEvent(prefix + "lose", "active"));
    for (const std::string clip : {"find_food", "lose", "find_baby", "fly_start"}) EXPECT_TRUE(hasEvent(prefix + clip, "end")) << clip;
  }
  // After "active" the hero goes back to idle 0.15 s later; a rescue waits for "end" instead.
  const AnimationClip* atk = hero->Find("pow_atk");
  // Events are sorted by time, so front and back are the earliest and the latest. Strictly greater
  // means they do not all share one moment, which leaves a gap between "active" and the last
  // event.
  EXPECT_GT(atk->events.back().time, atk->events.front().time);

  auto text = Resources::LoadText("SkinConfig");
  ASSERT_TRUE(text.has_value());
  auto skins = nlohmann::json::parse(*text)["listSkinConfig"];
  // Without this check an empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(skins.empty());
  for (const auto& s : skins) {
    EXPECT_TRUE(hero->HasSkin(s["nameSkin"].get<std::string>())) << s["nameSkin"];
    // A skin must be reachable by its configured name and also by its id written as decimal text,
    // so an id of 7 needs a skin called "7".
    EXPECT_TRUE(hero->HasSkin(std::to_string(s["id"].get<int>()))) << s["id"];
  }
}

TEST(ShippedAnimations, ObjectBodiesHaveTheirAnimations) {
  struct Need {
    std::string body;
    std::vector<std::string> clips;
  };
  // The table covers 14 bodies: e_0 to e_7, ob_3, tg_0 to tg_3 and block. A missing set stops the
  // test, but a missing clip only records a failure, so one run lists every absent clip up to that
  // point.
  std::vector<Need> needs;
  for (int i = 0; i < 8; ++i) needs.push_back({"e_" + std::to_string(i), {"atk", "die", "idle"}});
  needs.push_back({"ob_3", {"active"}});
  for (int i = 0; i < 4; ++i) needs.push_back({"tg_" + std::to_string(i), {"get_key", "get_key_idle", "open", "win"}});
  needs.push_back({"block", {"BlockAppear", "BlockDisAppear"}});
  for (const Need& n : needs) {
    auto set = AnimationSet::Load(n.body);
    ASSERT_NE(set, nullptr) << n.body;
    for (const auto& c : n.clips) EXPECT_NE(set->Find(c), nullptr) << n.body << "." << c;
  }
  const AnimationClip* gone = AnimationSet::Load("block")->Find("BlockDisAppear");
  ASSERT_EQ(gone->events.size(), 1u);
  EXPECT_EQ(gone->events[0].name, "OnDisAppearDone");
  // The event sits exactly on the clip's last tick, so a listener hears it when the clip is over
  // and not earlier.
  EXPECT_EQ(gone->events[0].ticks, gone->durationTicks);
  EXPECT_FALSE(AnimationSet::Load("e_0")->Find("atk")->loop);
}

}  // namespace
