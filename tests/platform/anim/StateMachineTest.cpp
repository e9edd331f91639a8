/*
 * Tests a machine that keeps one of its child objects active at a time and tells the children's
 * State components when they are entered and left. Each test builds a small screen from a
 * template, and the states write their hooks into the fixture's log. Order is the main point: exit
 * comes before disable, enable before enter, and a change requested inside a hook waits for that
 * hook. The first state is enabled on instantiation, but entered only when the machine starts.
 */
#include <gmock/gmock.h>

#include "AnimFixture.h"
#include "platform/anim/State.h"
#include "platform/anim/StateMachine.h"

using namespace plat;
using ::testing::ElementsAre;

namespace {

// Writes "object:hook" into a log owned by the fixture. The pointer is not owned here, so the log
// must outlive the objects.
class LoggedState : public State {
 public:
  explicit LoggedState(std::vector<std::string>* log) : log_(log) {}
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnEnterState() override { Note("enter"); }
  void OnExitState() override { Note("exit"); }

 private:
  void Note(const char* what) { log_->push_back(gameObject()->name + ":" + what); }
  std::vector<std::string>* log_;
};

// A screen with "PlayState", "WinState", "LoseState" children and one plain child.
class StateMachineTest : public AnimTest {
 protected:
  // Everything is created inside a template, so defaultState is set before the machine picks its
  // first state. The tests expect no hooks from the states that were not chosen, so building the
  // children must not enable them first.
  StateMachine* Build(const std::string& defaultState = "") {
    Template t = [this, defaultState](Transform* parent) {
      GameObject* root = GameObject::Create("Screen", parent);
      for (const char* n : {"PlayState", "Decor", "WinState", "LoseState"}) {
        GameObject* c = GameObject::Create(n, root->transform());
        if (std::string(n) != "Decor") c->AddComponent<LoggedState>(&log);
      }
      root->AddComponent<StateMachine>()->defaultState = defaultState;
      return root;
    };
    StateMachine* m = Instantiate(t)->GetComponent<StateMachine>();
    runner.RunFrames(1);  // the first state's OnEnterState comes with the machine's Start
    return m;
  }
  // Looking up an object by path finds active ones only, so a null result here means the child is
  // switched off, not that it is gone.
  bool Active(const char* name) { return GameObject::Find(std::string("Screen/") + name) != nullptr; }
};

TEST_F(StateMachineTest, StartsInTheFirstStateWithOnlyItActive) {
  StateMachine* m = Build();
  EXPECT_EQ(m->currentStateName(), "PlayState");
  EXPECT_TRUE(Active("PlayState"));
  EXPECT_FALSE(Active("WinState"));
  EXPECT_FALSE(Active("LoseState"));
  EXPECT_TRUE(Active("Decor"));  // not a state: left alone
  EXPECT_THAT(log, ElementsAre("PlayState:enable", "PlayState:enter"));
  // Only children with a State component are counted. "Decor" has none, so the machine neither
  // lists it nor switches it off.
  EXPECT_EQ(m->states().size(), 3u);
}

TEST_F(StateMachineTest, DefaultStateByName) {
  StateMachine* m = Build("LoseState");
  EXPECT_EQ(m->currentStateName(), "LoseState");
  EXPECT_THAT(log, ElementsAre("LoseState:enable", "LoseState:enter"));
}

TEST_F(StateMachineTest, ChangeStateExitsTheOldAndEntersTheNew) {
  StateMachine* m = Build();
  log.clear();
  EXPECT_TRUE(m->ChangeState("WinState"));
  // The old state gets its exit hook while its object is still active, and the new object is
  // active before its enter hook runs. The old one is fully off before the new one comes on.
  EXPECT_THAT(log, ElementsAre("PlayState:exit", "PlayState:disable", "WinState:enable", "WinState:enter"));
  EXPECT_TRUE(Active("WinState"));
  EXPECT_FALSE(Active("PlayState"));
  log.clear();
  // Three refusals with no side effects: the state already current, a name that does not exist,
  // and a child that is not a state. None may log a hook or change the current state.
  EXPECT_FALSE(m->ChangeState("WinState"));  // no re-entry by default
  EXPECT_FALSE(m->ChangeState("Nowhere"));
  EXPECT_FALSE(m->ChangeState("Decor"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(m->currentStateName(), "WinState");
}

TEST_F(StateMachineTest, NextAndPreviousFollowSiblingOrder) {
  StateMachine* m = Build();
  std::vector<std::string> seen;
  // The target is null when the machine leaves all states, so the handler has to check it before
  // reading a name.
  m->SetChangeHandler([&](State*, State* to) { seen.push_back(to ? to->gameObject()->name : "none"); });
  m->Next();
  m->Next();
  m->Next();  // wraps
  m->Previous();
  m->currentState()->Next(true);  // a state advances its own machine; last + exitIfLast leaves all
  // From PlayState: two steps forward reach LoseState, the third wraps to PlayState, and Previous
  // wraps back to LoseState. That is the last state, so exitIfLast ends in none instead of
  // wrapping again.
  EXPECT_THAT(seen, ElementsAre("WinState", "LoseState", "PlayState", "LoseState", "none"));
  EXPECT_EQ(m->currentState(), nullptr);
  EXPECT_FALSE(Active("PlayState") || Active("WinState") || Active("LoseState"));
  // With no current state, Next begins again at the first one.
  m->Next();
  EXPECT_EQ(m->currentStateName(), "PlayState");
}

TEST_F(StateMachineTest, ChangeAskedFromAnEnterHookRunsAfterIt) {
  StateMachine* m = Build();
  // A second State on the same object, so both it and the LoggedState receive the enter hook. Its
  // request arrives while the change to WinState is still running.
  struct Bounce : State {
    void OnEnterState() override { machine()->ChangeState("LoseState"); }
  };
  // The child is inactive at this point, so it is reached through its parent's transform, not by
  // the active-only path lookup.
  m->transform()->Find("WinState")->gameObject()->AddComponent<Bounce>();
  log.clear();
  m->ChangeState("WinState");
  EXPECT_EQ(m->currentStateName(), "LoseState");
  // Running the nested change at once could mix the two sequences. The log shows WinState entered,
  // then exited and disabled before LoseState begins, and all of it is done when the outer call
  // returns.
  EXPECT_THAT(log, ElementsAre("PlayState:exit", "PlayState:disable", "WinState:enable", "WinState:enter",
                               "WinState:exit", "WinState:disable", "LoseState:enable", "LoseState:enter"));
}

TEST_F(StateMachineTest, ChangingBeforeStartSkipsTheFirstStatesHooks) {
  Template t = [this](Transform* parent) {
    GameObject* root = GameObject::Create("Screen", parent);
    for (const char* n : {"PlayState", "WinState"}) GameObject::Create(n, root->transform())->AddComponent<LoggedState>(&log);
    root->AddComponent<StateMachine>();
    return root;
  };
  StateMachine* m = Instantiate(t)->GetComponent<StateMachine>();
  // No frame has run yet, so the first state is enabled but not entered.
  EXPECT_THAT(log, ElementsAre("PlayState:enable"));
  m->ChangeState("WinState");  // e.g. from another object's Awake
  runner.RunFrames(2);
  // PlayState logs no "exit" because it was never entered: enter and exit hooks come in pairs,
  // while enable and disable follow the object's activity.
  EXPECT_THAT(log, ElementsAre("PlayState:enable", "PlayState:disable", "WinState:enable", "WinState:enter"));
}

}  // namespace
