/*
 * Checks hooks that run in the phases of a frame: their order by priority, the handles that own
 * them, changes made while a phase is running, and hooks that throw. Most tests drive a bare
 * FrameLoop by calling Run for one phase; the last goes through the engine and its Reset. Hooks
 * write to a log, and the order of its entries is what the tests compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/ErrorReporter.h"
#include "platform/engine/FrameLoop.h"

namespace {

using plat::FrameHook;
using plat::FrameLoop;
using plat::FramePhase;
using plat::FramePriority;
using ::testing::ElementsAre;

class FrameLoopTest : public ::testing::Test {
 protected:
  FrameLoopTest() { errors.SetHandler([this](std::string_view m) { reported.emplace_back(m); }); }
  // The text is copied into the hook, while the log is reached through the fixture, which must
  // outlive the hook's last run.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  plat::ErrorReporter errors;
  // Built from errors, so it has to be declared after it.
  FrameLoop loop{errors};
  std::vector<std::string> log, reported;
};

TEST_F(FrameLoopTest, PriorityOrdersAPhaseWhateverTheOrderOfAdding) {
  struct Case {
    std::vector<std::pair<std::string, int>> added;
    std::vector<std::string> ran;
  };
  // In the last row a and b share the default priority and keep the order they were added in,
  // while net, added fourth, runs first.
  const Case cases[] = {
      // The input driver exists before a level's driver or after it, as it happens.
      {{{"pointer", FramePriority::kPointer}, {"driver", FramePriority::kDefault}}, {"pointer", "driver"}},
      {{{"driver", FramePriority::kDefault}, {"pointer", FramePriority::kPointer}}, {"pointer", "driver"}},
      {{{"script", FramePriority::kInputSource}, {"pointer", FramePriority::kPointer}}, {"script", "pointer"}},
      {{{"pointer", FramePriority::kPointer},
        {"tweens", FramePriority::kTweens},
        {"a", FramePriority::kDefault},
        {"net", FramePriority::kNetwork},
        {"b", FramePriority::kDefault}},
       {"net", "tweens", "pointer", "a", "b"}},
  };
  for (const Case& c : cases) {
    FrameLoop fresh(errors);
    // Holds the handles until the run is over; a handle dropped inside the loop would take its
    // hook with it.
    std::vector<FrameHook> hooks;
    for (const auto& [name, prio] : c.added) hooks.push_back(fresh.Add(FramePhase::BeginFrame, Note(name), prio));
    log.clear();
    fresh.Run(FramePhase::BeginFrame);
    EXPECT_EQ(log, c.ran);
  }
}

TEST_F(FrameLoopTest, HandleUnhooksWhenItGoesAndMovesKeepTheHook) {
  FrameHook kept = loop.Add(FramePhase::EndFrame, Note("kept"));
  { FrameHook gone = loop.Add(FramePhase::EndFrame, Note("gone")); }
  FrameHook moved = std::move(kept);
  EXPECT_FALSE(kept);
  kept.Reset();  // a moved-from handle owns nothing
  FrameHook replaced = loop.Add(FramePhase::EndFrame, Note("replaced"));
  replaced = loop.Add(FramePhase::EndFrame, Note("new"));  // the old hook goes with the assignment
  loop.Run(FramePhase::EndFrame);
  EXPECT_THAT(log, ElementsAre("kept", "new"));
  // Reset and assignment of an empty handle both unhook, which brings the count to zero.
  moved.Reset();
  replaced = FrameHook();
  EXPECT_EQ(loop.hookCount(FramePhase::EndFrame), 0u);
}

TEST_F(FrameLoopTest, ChangesWhileAPhaseRunsTakeEffectOnItsNextRun) {
  // Declared ahead of the hooks because their lambdas reach these handles by reference.
  FrameHook added, self, later;
  FrameHook first = loop.Add(FramePhase::FixedStep, [&] {
    log.push_back("first");
    // The network priority puts this hook ahead of first, yet it stays out of the current run and
    // leads the next one. The check on added keeps the second run from adding it again.
    if (!added) added = loop.Add(FramePhase::FixedStep, Note("added"), FramePriority::kNetwork);
    // Unlike an addition, a removal counts at once: later has not had its turn yet and does not
    // get it.
    later.Reset();
  });
  self = loop.Add(FramePhase::FixedStep, [&] {
    log.push_back("self");
    self.Reset();  // drops the hook that is running
  });
  later = loop.Add(FramePhase::FixedStep, Note("later"));
  loop.Run(FramePhase::FixedStep);
  EXPECT_THAT(log, ElementsAre("first", "self"));
  log.clear();
  loop.Run(FramePhase::FixedStep);
  EXPECT_THAT(log, ElementsAre("added", "first"));
}

TEST_F(FrameLoopTest, AThrowingHookIsReportedAndThePhaseGoesOn) {
  FrameHook bad = loop.Add(FramePhase::BeginFrame, [] { throw std::runtime_error("boom"); });
  FrameHook good = loop.Add(FramePhase::BeginFrame, Note("good"));
  loop.Run(FramePhase::BeginFrame);
  EXPECT_THAT(log, ElementsAre("good"));
  // The report is the exception's text behind a fixed prefix, and good still ran after the throw.
  EXPECT_THAT(reported, ElementsAre("frame hook: boom"));
}

// Reset forgets every hook; a handle kept across it must not take a newer hook with it.
TEST_F(EngineTest, HandleKeptAcrossResetLeavesNewerHooksAlone) {
  FrameHook old = plat::Engine::Get().AddHook(FramePhase::BeginFrame, [&] { log.push_back("old"); });
  plat::Engine::Get().Reset();
  // Same phase and same default priority as old, so a handle matched by position alone could
  // remove this one.
  FrameHook fresh = plat::Engine::Get().AddHook(FramePhase::BeginFrame, [&] { log.push_back("fresh"); });
  old.Reset();
  runner.RunFrames(1);
  EXPECT_THAT(log, ElementsAre("fresh"));
}

}  // namespace
