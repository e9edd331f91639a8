/*
 * Checks how the message bus delivers: who is called, in what order, and what happens when the
 * subscriber list changes during a delivery. Recorders subscribed to a bus write each call into
 * one shared journal, so comparing the journal with a list of strings checks both the receivers
 * and their order. Actions hooked into a recorder let a test subscribe, unsubscribe, send or throw
 * from inside a delivery. Delayed sends need the headless runner to advance time, while plain
 * sends are complete when the call returns. The last tests cover the message data and type names
 * without a bus.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/play/IMessageHandle.h"
#include "game/play/MessageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/system/Log.h"

using game::Message;
using game::MessageManager;
using game::TeeMessageType;

namespace {

// Records its calls into a shared journal; an optional action runs inside Handle.
class Recorder : public game::IMessageHandle {
 public:
  // The journal is held by reference, so it must outlive the recorder.
  Recorder(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
  void Handle(const Message& message) override {
    // Written before the action runs, so a handler that throws or sends another message is already
    // in the journal.
    journal_.push_back(name_ + ":" + game::TeeMessageTypeName(message.type));
    if (onHandle) onHandle(message);
  }
  std::function<void(const Message&)> onHandle;

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};

class MessageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Log::SetConsole(false);
    bus_ = plat::GameObject::Create("Bus")->AddComponent<MessageManager>();
  }
  // Resets the engine after each test, while the recorders still exist, because fixture members
  // are destroyed only after TearDown.
  void TearDown() override { plat::Engine::Get().Reset(); }
  // The returned reference stays valid as more recorders are made: the vector may move its
  // unique_ptrs, but the recorders themselves stay where they are on the heap.
  Recorder& Make(const std::string& name) {
    recorders_.push_back(std::make_unique<Recorder>(name, journal_));
    return *recorders_.back();
  }
  // Advances the engine in steps of a sixtieth of a second, without waiting for a real frame.
  void Run(double seconds) { plat::HeadlessRunner(1.0 / 60.0).RunSeconds(seconds); }

  MessageManager* bus_ = nullptr;
  std::vector<std::string> journal_;
  // Declared after journal_, so the recorders are destroyed before the journal they refer to.
  std::vector<std::unique_ptr<Recorder>> recorders_;
};

TEST_F(MessageManagerTest, InstanceIsTheFirstBus) {
  EXPECT_EQ(MessageManager::Instance, bus_);
  plat::GameObject::Create("Bus2")->AddComponent<MessageManager>();
  EXPECT_EQ(MessageManager::Instance, bus_);
  // The second bus never takes over Instance, but its object is only gone once some frames have
  // run.
  Run(0.05);
  EXPECT_EQ(plat::GameObject::Find("Bus2"), nullptr);
}

TEST_F(MessageManagerTest, NewestSubscriberFirstAndOnlyItsType) {
  auto& a = Make("A");
  auto& b = Make("B");
  auto& c = Make("C");
  bus_->AddSubcriber(TeeMessageType::OnGameWin, &a);
  bus_->AddSubcriber(TeeMessageType::OnGameWin, &b);
  bus_->AddSubcriber(TeeMessageType::OnGameLose, &c);
  bus_->SendMessage(Message(TeeMessageType::OnGameWin));
  EXPECT_EQ(journal_, (std::vector<std::string>{"B:OnGameWin", "A:OnGameWin"}));
}

TEST_F(MessageManagerTest, TypesWithoutSubscribersDoNothing) {
  auto& a = Make("A");
  bus_->AddSubcriber(TeeMessageType::OnGameWin, &a);
  for (auto type : {TeeMessageType::OnHeartChange, TeeMessageType::OnCompleteLevel, TeeMessageType::OnCheckingInternet}) {
    bus_->SendMessage(Message(type));
  }
  EXPECT_TRUE(journal_.empty());
}

TEST_F(MessageManagerTest, DoubleSubscribeCountsOnce) {
  auto& a = Make("A");
  bus_->AddSubcriber(TeeMessageType::OnGameStart, &a);
  bus_->AddSubcriber(TeeMessageType::OnGameStart, &a);
  bus_->SendMessage(Message(TeeMessageType::OnGameStart));
  EXPECT_EQ(journal_.size(), 1u);
  // One removal is enough after two subscriptions, which shows that the second one added no entry.
  bus_->RemoveSubcriber(TeeMessageType::OnGameStart, &a);
  bus_->SendMessage(Message(TeeMessageType::OnGameStart));
  EXPECT_EQ(journal_.size(), 1u);
  bus_->RemoveSubcriber(TeeMessageType::OnGameStart, &a);    // not subscribed: nothing happens
  bus_->RemoveSubcriber(TeeMessageType::OnPlayerDie, &a);    // type never seen: nothing happens
}

TEST_F(MessageManagerTest, SelfRemovalDuringDeliveryKeepsTheWalk) {
  auto& a = Make("A");
  auto& b = Make("B");
  auto& c = Make("C");
  for (auto* r : {&a, &b, &c}) bus_->AddSubcriber(TeeMessageType::OnPlayerDie, r);
  // B sits in the middle of the C, B, A order, so removing it mid-walk would show up as A being
  // skipped or called twice.
  b.onHandle = [&](const Message& m) { bus_->RemoveSubcriber(m.type, &b); };
  bus_->SendMessage(Message(TeeMessageType::OnPlayerDie));
  EXPECT_EQ(journal_, (std::vector<std::string>{"C:OnPlayerDie", "B:OnPlayerDie", "A:OnPlayerDie"}));
  journal_.clear();
  bus_->SendMessage(Message(TeeMessageType::OnPlayerDie));
  EXPECT_EQ(journal_, (std::vector<std::string>{"C:OnPlayerDie", "A:OnPlayerDie"}));
}

TEST_F(MessageManagerTest, HandlerRemovingLaterEntriesDoesNotRunPastTheList) {
  auto& a = Make("A");
  auto& b = Make("B");
  auto& c = Make("C");
  for (auto* r : {&a, &b, &c}) bus_->AddSubcriber(TeeMessageType::OnGameLose, r);
  // Two of three entries vanish while the first is being handled. B must not be called any more,
  // and A must still be reached exactly once.
  c.onHandle = [&](const Message& m) {  // the newest removes itself and the next one
    bus_->RemoveSubcriber(m.type, &c);
    bus_->RemoveSubcriber(m.type, &b);
  };
  bus_->SendMessage(Message(TeeMessageType::OnGameLose));
  EXPECT_EQ(journal_, (std::vector<std::string>{"C:OnGameLose", "A:OnGameLose"}));
}

TEST_F(MessageManagerTest, SubscriberAddedDuringDeliveryWaitsForTheNextMessage) {
  auto& a = Make("A");
  auto& late = Make("Late");
  // This runs on both sends, but Late is already subscribed by the second, so it is not added
  // again. As the newest entry, Late then comes before A.
  a.onHandle = [&](const Message& m) { bus_->AddSubcriber(m.type, &late); };
  bus_->AddSubcriber(TeeMessageType::OnChangeSkin, &a);
  bus_->SendMessage(Message(TeeMessageType::OnChangeSkin));
  EXPECT_EQ(journal_, (std::vector<std::string>{"A:OnChangeSkin"}));
  bus_->SendMessage(Message(TeeMessageType::OnChangeSkin));
  EXPECT_EQ(journal_, (std::vector<std::string>{"A:OnChangeSkin", "Late:OnChangeSkin", "A:OnChangeSkin"}));
}

TEST_F(MessageManagerTest, NestedSendsFinishBeforeTheOuterOneGoesOn) {
  auto& outerNew = Make("O2");
  auto& outerOld = Make("O1");
  auto& inner = Make("I");
  bus_->AddSubcriber(TeeMessageType::OnGameWin, &outerOld);
  bus_->AddSubcriber(TeeMessageType::OnGameWin, &outerNew);
  bus_->AddSubcriber(TeeMessageType::OnCoinChange, &inner);
  outerNew.onHandle = [&](const Message&) {
    bus_->SendMessage(Message(TeeMessageType::OnCoinChange, {"earn", "IAA", "win", 100}));
  };
  bus_->SendMessage(Message(TeeMessageType::OnGameWin));
  EXPECT_EQ(journal_, (std::vector<std::string>{"O2:OnGameWin", "I:OnCoinChange", "O1:OnGameWin"}));
}

TEST_F(MessageManagerTest, ExceptionStopsTheOlderSubscribers) {
  auto& a = Make("A");
  auto& b = Make("B");
  bus_->AddSubcriber(TeeMessageType::OnQuitLevel, &a);
  bus_->AddSubcriber(TeeMessageType::OnQuitLevel, &b);
  b.onHandle = [](const Message&) { throw std::runtime_error("boom"); };
  // The exception passes through SendMessage to the sender. B is the newer subscriber and runs
  // first, so A never gets the message.
  EXPECT_THROW(bus_->SendMessage(Message(TeeMessageType::OnQuitLevel)), std::runtime_error);
  EXPECT_EQ(journal_, (std::vector<std::string>{"B:OnQuitLevel"}));
}

TEST_F(MessageManagerTest, DestroyedHandlerIsDroppedNotCalled) {
  auto& a = Make("A");
  bus_->AddSubcriber(TeeMessageType::OnNotification, &a);
  {
    // Goes out of scope while still subscribed, without a RemoveSubcriber call. Being the newest,
    // its entry comes before A's in the next send.
    Recorder gone("Gone", journal_);
    bus_->AddSubcriber(TeeMessageType::OnNotification, &gone);
    EXPECT_EQ(bus_->SubscriberCount(TeeMessageType::OnNotification), 2);
  }
  bus_->SendMessage(Message(TeeMessageType::OnNotification, {"hello"}));
  EXPECT_EQ(journal_, (std::vector<std::string>{"A:OnNotification"}));
  EXPECT_EQ(bus_->SubscriberCount(TeeMessageType::OnNotification), 1) << "the empty entry is removed";
}

// The receivers are looked up when the delay ends, not when the send is requested: Early leaves
// and Late joins during the wait, and only Late is called.
TEST_F(MessageManagerTest, DelayedSendReachesOnlyTheSubscribersOfThatTime) {
  auto& early = Make("Early");
  auto& late = Make("Late");
  bus_->AddSubcriber(TeeMessageType::OnLoadingCompleted, &early);
  bus_->SendMessageWithDelay(Message(TeeMessageType::OnLoadingCompleted), 2);
  EXPECT_TRUE(journal_.empty()) << "returns at once";
  Run(1.0);
  bus_->RemoveSubcriber(TeeMessageType::OnLoadingCompleted, &early);
  bus_->AddSubcriber(TeeMessageType::OnLoadingCompleted, &late);
  // Brings the total to 1.95 seconds, just short of the delay; the next 0.1 takes it to about
  // 2.05.
  Run(0.95);
  EXPECT_TRUE(journal_.empty()) << "not before two seconds";
  Run(0.1);
  EXPECT_EQ(journal_, (std::vector<std::string>{"Late:OnLoadingCompleted"}));
  Run(1.0);
  EXPECT_EQ(journal_.size(), 1u) << "sent once";
}

TEST_F(MessageManagerTest, TraceObserverSeesEverySend) {
  std::vector<std::string> seen;
  // The observer gets both messages although nobody has subscribed to either type.
  bus_->SetTraceObserver([&](const Message& m) { seen.push_back(game::TeeMessageTypeName(m.type) + m.DataJson()); });
  bus_->SendMessage(Message(TeeMessageType::OnGameStart));
  bus_->SendMessage(Message(TeeMessageType::OnCoinChange, {"spend", "skin", "skin_knight", 500}));
  EXPECT_EQ(seen, (std::vector<std::string>{"OnGameStart[]", R"(OnCoinChange["spend","skin","skin_knight",500])"}));
}

TEST(MessageTest, DataItems) {
  game::Reward coins{"coin", 50, "IAA", "ads_coin_free"};
  const Message m(TeeMessageType::OnReceiverReward, {coins, game::Reward{"skin", 1, "IAA", "gift"}});
  ASSERT_NE(m.Get<game::Reward>(1), nullptr);
  EXPECT_EQ(m.Get<game::Reward>(1)->id, "skin");
  // Asking for the wrong type gives null, just as an index past the end does on the next line, so
  // callers can test the pointer for both.
  EXPECT_EQ(m.Get<int>(0), nullptr);
  EXPECT_EQ(m.Get<game::Reward>(2), nullptr);
  EXPECT_EQ(m.DataJson(),
            R"([{"id":"coin","quantity":50,"source":"IAA","sourceDetail":"ads_coin_free"},{"id":"skin","quantity":1,"source":"IAA","sourceDetail":"gift"}])");

  const Message coin(TeeMessageType::OnCoinChange, {"earn", "IAA", "x5_reward_win", 500});
  EXPECT_EQ(coin.Text(0), "earn");
  // Text turns a number into a string, while Get needs the stored type: the same item reads as
  // "500" or as the int 500.
  EXPECT_EQ(coin.Text(3), "500");
  EXPECT_EQ(*coin.Get<int>(3), 500);
  // Past the end, Text gives an empty string where Get gives null.
  EXPECT_EQ(coin.Text(4), "");
  // The 1 is widened before the shift, since 1 << 40 would overflow a 32-bit int. The decimals are
  // expected in short form, 0.1 rather than a long binary expansion.
  const Message mixed(TeeMessageType::OnNotification, {true, 2.5f, 0.1, int64_t{1} << 40});
  EXPECT_EQ(mixed.Text(0), "true");
  EXPECT_EQ(mixed.Text(1), "2.5");
  EXPECT_EQ(mixed.Text(2), "0.1");
  EXPECT_EQ(mixed.Text(3), "1099511627776");
  EXPECT_EQ(mixed.DataJson(), "[true,2.5,0.1,1099511627776]");
  EXPECT_TRUE(Message(TeeMessageType::OnGameWin).data.empty());
}

TEST(TeeMessageTypeTest, Names) {
  EXPECT_EQ(game::TeeMessageTypeName(TeeMessageType::OnCoinChange), "OnCoinChange");
  EXPECT_EQ(game::TeeMessageTypeName(TeeMessageType::OnChangeSkin), "OnChangeSkin");
  // Pins the numeric value, so inserting or reordering types ahead of this one fails here.
  EXPECT_EQ(static_cast<int>(TeeMessageType::OnPlayerDie), 12);
  // A value outside the enum falls back to its number as text.
  EXPECT_EQ(game::TeeMessageTypeName(static_cast<TeeMessageType>(99)), "99");
}

}  // namespace
