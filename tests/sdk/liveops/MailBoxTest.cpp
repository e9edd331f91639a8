/*
 * Drives the mailbox calls through the logged-in fixture, with three mails seeded for each test.
 * List fetches mails and Act runs an action; both start an SDK call and pump until its callback
 * has set a local flag or counter. Actions succeed when the reply body is the integer 1, and other
 * bodies become refusals with status 200. The parameterized tests replace the backend's reply to
 * cover unusual bodies.
 */
#include <gtest/gtest.h>

#include "LiveOpsTestBase.h"
#include "sdk/liveops/ORQMailBox.h"

namespace orq::test {

class MailBoxTest : public LiveOpsTestBase {
 protected:
  void SetUp() override {
    LiveOpsTestBase::SetUp();
    // "lv" has a trigger point, so it stays out of the list until that point is activated; the
    // tests start with two visible mails.
    server->ApplySeed(R"({"mails":[
        {"id":"gift","title":{"en":"Gift","vi":"Qua"},"body":"b","type":2,"reward":"coin:50","metaData":"m"},
        {"id":"ask","title":"Your name?","type":4},
        {"id":"lv","triggerPoint":"level_10","title":"Level 10!","type":1}]})");
  }
  // Returns an empty vector both for an empty mailbox and for a list that could not be read, so a
  // test that must tell them apart calls GetMails itself.
  std::vector<MailBoxItem> List(const std::string& lang = "en") {
    std::optional<std::vector<MailBoxItem>> mails;
    // Kept apart from mails because the callback may deliver no list at all, and the wait must
    // still end.
    bool done = false;
    Failure f;
    ORQMailBox::GetMails([&](auto m) { mails = std::move(m), done = true; }, lang, Record(f));
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return mails.value_or(std::vector<MailBoxItem>{});
  }
  // Finds a mail by type instead of by its seeded id, and returns an empty string if there is
  // none.
  std::string IdOf(MailContentType type) {
    for (const auto& m : List())
      if (m.type == type) return m.id;
    return "";
  }
  // Runs an action; true for onSuccess, false with f filled for the error callback.
  template <class F>
  bool Act(F call, Failure& f) {
    int ok = 0;
    // One Failure may serve several actions in a test, so the wait looks for a count above the one
    // on entry. Comparing with 0 would end at once after an earlier failure.
    const int before = f.calls;
    call([&] { ++ok; }, Record(f));
    EXPECT_TRUE(PumpUntil([&] { return ok > 0 || f.calls > before; }));
    return ok > 0;
  }
};

TEST_F(MailBoxTest, CountListInLanguageReadUseAndDelete) {
  std::optional<int64_t> count;
  Failure f;
  ORQMailBox::GetMailCount([&](int64_t n) { count = n; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return count.has_value(); }));
  EXPECT_EQ(*count, 2);
  // The seeded title has a text for each language, so asking for "vi" must give "Qua" and not
  // "Gift".
  auto mails = List("vi");
  ASSERT_EQ(mails.size(), 2u);
  const auto gift = std::find_if(mails.begin(), mails.end(), [](const auto& m) { return m.type == MailContentType::Reward; });
  ASSERT_NE(gift, mails.end());
  EXPECT_EQ(gift->title, "Qua");
  EXPECT_EQ(gift->reward, "coin:50");
  EXPECT_EQ(gift->metaData, "m");
  EXPECT_GT(gift->createdAt, 0);
  EXPECT_FALSE(gift->read);
  const std::string id = gift->id;
  EXPECT_TRUE(Act([&](auto ok, auto err) { ORQMailBox::ReadMail(id, ok, err); }, f));
  EXPECT_TRUE(Act([&](auto ok, auto err) { ORQMailBox::UseMail(id, ok, err); }, f));
  // Using the same mail twice is refused, and the refusal carries no message.
  EXPECT_FALSE(Act([&](auto ok, auto err) { ORQMailBox::UseMail(id, ok, err); }, f)) << "the server answers 2";
  EXPECT_EQ(f.status, 200);
  EXPECT_EQ(f.message, "");
  EXPECT_TRUE(Act([&](auto ok, auto err) { ORQMailBox::DeleteMails({id}, ok, err); }, f));
  EXPECT_EQ(List().size(), 1u);
}

TEST_F(MailBoxTest, TriggerPointDeliversAMail) {
  Failure f;
  EXPECT_TRUE(Act([&](auto ok, auto err) { ORQMailBox::ActivatedTriggerPoint("level_10", ok, err); }, f));
  // The two visible mails plus "lv", now released. A trigger point that no mail has is reported as
  // an error.
  EXPECT_EQ(List().size(), 3u);
  EXPECT_FALSE(Act([&](auto ok, auto err) { ORQMailBox::ActivatedTriggerPoint("nowhere", ok, err); }, f));
}

TEST_F(MailBoxTest, InputValueArrivesAsOneQueryValue) {
  const std::string id = IdOf(MailContentType::Input);
  ASSERT_FALSE(id.empty());
  Failure f;
  // The value contains a space, "&" and "=", which have a meaning in a query string. Unescaped, it
  // would be cut at the "&" and arrive as "Tom " instead of whole.
  EXPECT_TRUE(Act([&](auto ok, auto err) { ORQMailBox::SubmitInput(id, "Tom & Jerry =1", ok, err); }, f));
  for (const auto& m : server->MailsOf(core->UserId)) {
    if (m.id == id) {
      EXPECT_EQ(m.inputValue, "Tom & Jerry =1");
    }
  }
}

TEST_F(MailBoxTest, DeleteWithNoIdsSendsTheTwoBrackets) {
  Failure f;
  // An empty id list is still sent, with "[]" as its body rather than no body.
  EXPECT_TRUE(Act([&](auto ok, auto err) { ORQMailBox::DeleteMails({}, ok, err); }, f));
  EXPECT_EQ(Requests("/api/mail/delete").back()["body"], "[]");
  EXPECT_TRUE(Act([&](auto ok, auto err) { ORQMailBox::DeleteMails({"a", "b"}, ok, err); }, f));
  EXPECT_EQ(Requests("/api/mail/delete").back()["body"], R"(["a","b"])");
}

struct ActionReplyCase {
  const char* name;
  const char* body;
  bool success;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class MailActionReplyTest : public MailBoxTest, public ::testing::WithParamInterface<ActionReplyCase> {};

TEST_P(MailActionReplyTest, IntegerOneIsSuccess) {
  // The reply is faked for any id under this path, so mail "m" need not exist.
  Reply("/api/mail/read/*", GetParam().body);
  Failure f;
  EXPECT_EQ(Act([&](auto ok, auto err) { ORQMailBox::ReadMail("m", ok, err); }, f), GetParam().success);
  if (!GetParam().success) {
    EXPECT_EQ(f.status, 200);
    EXPECT_EQ(f.message, "");
  }
}

// The body is read as a number, not compared as text: "01" and " 1 \n" both count as 1. "2", "ok"
// and an empty body are refusals.
INSTANTIATE_TEST_SUITE_P(Cases, MailActionReplyTest,
                         ::testing::Values(ActionReplyCase{"one", "1", true}, ActionReplyCase{"leadingZero", "01", true},
                                           ActionReplyCase{"spaces", " 1 \n", true}, ActionReplyCase{"two", "2", false},
                                           ActionReplyCase{"text", "ok", false}, ActionReplyCase{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
  const char* name;
  const char* body;
  int64_t expected;
};

class MailCountReplyTest : public MailBoxTest, public ::testing::WithParamInterface<CountCase> {};

// A count that can't be read still goes to the success callback, as 0: "many" and an empty body
// both give 0, while "12" gives 12.
TEST_P(MailCountReplyTest, NotANumberOrEmptyGivesZero) {
  Reply("/api/mail/count/all", GetParam().body);
  std::optional<int64_t> count;
  Failure f;
  ORQMailBox::GetMailCount([&](int64_t n) { count = n; }, Record(f));
  ASSERT_TRUE(PumpUntil([&] { return count.has_value(); }));
  EXPECT_EQ(*count, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MailCountReplyTest,
                         ::testing::Values(CountCase{"number", "12", 12}, CountCase{"notNumber", "many", 0},
                                           CountCase{"empty", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailBoxTest, EmptyListIsAnEmptyArrayAndBadListIsNone) {
  Reply("/api/mail/all", "");
  std::optional<std::vector<MailBoxItem>> mails;
  bool done = false;
  Failure f;
  ORQMailBox::GetMails([&](auto m) { mails = std::move(m), done = true; }, "en", Record(f));
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  // An empty body counts as a list with no mails, so the optional holds a value.
  ASSERT_TRUE(mails.has_value());
  EXPECT_TRUE(mails->empty());
  Reply("/api/mail/all", "{not json");
  // Must be cleared, or the next wait would return at once on the old value.
  done = false;
  ORQMailBox::GetMails([&](auto m) { mails = std::move(m), done = true; }, "en", Record(f));
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  // Broken JSON also reaches the success callback, but with no list. The earlier empty list was
  // overwritten, which shows that the second callback ran.
  EXPECT_FALSE(mails.has_value());
  EXPECT_TRUE(LogContains("Failed to ORQSerializer Deserialize"));
}

TEST_F(MailBoxTest, ErrorStatusGoesToTheCallback) {
  server->SetFaults(R"([{"path":"/api/mail/use/*","status":404,"message":"no such mail"}])");
  Failure f;
  EXPECT_FALSE(Act([&](auto ok, auto err) { ORQMailBox::UseMail("x", ok, err); }, f));
  // An HTTP error keeps its own status and message, unlike a refusal.
  EXPECT_EQ(f.status, 404);
  EXPECT_EQ(f.message, "no such mail");
}

}  // namespace orq::test
