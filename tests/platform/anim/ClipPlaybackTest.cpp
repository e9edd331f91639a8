/*
 * Compares the two ways of moving a clip forward: Advance, which reports events and the end
 * through callbacks, and AdvanceQuietly, which moves only if there is nothing to report. Two equal
 * playbacks are brought to the same point, then one takes the reporting step and the other the
 * quiet one.
 */
#include <gtest/gtest.h>

#include "platform/anim/ClipPlayback.h"

using namespace plat;

namespace {

// AdvanceQuietly must move on exactly when Advance would report nothing, and leave the
// playback untouched otherwise, so both paths stay the same playback.
TEST(ClipPlayback, AdvanceQuietlyOnlyWhenNothingWouldBeReported) {
  AnimationClip clip;
  clip.duration = 1;
  clip.durationTicks = Time::SecondsToTicks(1);
  clip.events = {{"hit", 0.5, Time::SecondsToTicks(0.5)}};
  const Time::Ticks t = Time::SecondsToTicks(0.1);
  // A negative start stands for a delay: time climbs to 0 before the clip proper begins.
  struct Case {
    const char* label;
    bool loop;
    Time::Ticks start;
    Time::Ticks before;  // advanced (with reports) first
    Time::Ticks delta;
  };
  // One step t is 0.1 s. Four steps plus one land exactly on the event at 0.5, and 9 plus 1
  // exactly on the end, so touching a boundary counts as well as crossing it. In the looping case
  // 0.9 + 0.2 runs over the end at 1.0.
  for (const Case& c : {Case{"before the event", false, 0, 0, t}, Case{"onto the event", false, 0, 4 * t, t},
                        Case{"onto the end", false, 0, 9 * t, t}, Case{"past a held end", false, 0, 12 * t, t},
                        Case{"still in its delay", false, -5 * t, 0, t}, Case{"out of its delay onto 0", true, -t, 0, t},
                        Case{"looping past the end", true, 0, 9 * t, 2 * t}, Case{"a negative step", false, 0, 0, -t}}) {
    SCOPED_TRACE(c.label);
    ClipPlayback loud(&clip, c.loop, c.start), quiet(&clip, c.loop, c.start);
    auto any = [](const AnimationEventKey&) { return true; };
    auto end = [] { return true; };
    loud.Advance(c.before, any, end);
    quiet.Advance(c.before, any, end);
    int reports = 0;
    loud.Advance(
        c.delta, [&](const AnimationEventKey&) { return ++reports, true; }, [&] { return ++reports, true; });
    const Time::Ticks was = quiet.time();
    const bool moved = quiet.AdvanceQuietly(c.delta);
    // A negative step must be refused even if the reporting playback stays silent, hence the
    // second condition.
    EXPECT_EQ(moved, reports == 0 && c.delta >= 0);
    if (moved) {
      EXPECT_EQ(quiet.time(), loud.time());
      EXPECT_EQ(quiet.cycleTime(), loud.cycleTime());
    } else {
      // A refused step must leave the time as it was, so the caller can take the same step again
      // with Advance and lose nothing.
      EXPECT_EQ(quiet.time(), was);
    }
  }
}

}  // namespace
