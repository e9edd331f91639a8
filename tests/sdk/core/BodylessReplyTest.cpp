/*
 * Checks what a request's callbacks receive when the reply has no body, an unreadable one, or
 * never comes. A small raw server answers with a chosen status and body; Send starts a plain
 * request against it, pumps the engine until something has happened and hands back what each
 * callback got. The last two tests go through the multipart sender, a coroutine started on the
 * core, and show where it treats a status or a failing callback differently from the plain sender.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RawReplyServer.h"
#include "tests/support/SdkTestEnvironment.h"

namespace orq::test {

class BodylessReplyTest : public SdkTestEnvironment {
 protected:
  ORQCore* core = nullptr;
  void SetUp() override {
    SdkTestEnvironment::SetUp();
    core = CreateCore();
    runner.RunFrames(1);
  }
  // The outer optional of the first result tells whether the success callback ran, the inner one
  // is the value it was given: a set outer with an empty inner means success without a usable
  // value. The error is unset unless its callback ran. alsoDone ends the wait for replies that
  // call neither.
  template <class T>
  std::pair<std::optional<std::optional<T>>, std::optional<std::pair<int64_t, std::string>>> Send(
      const RawReplyServer& raw, const std::function<bool()>& alsoDone = [] { return false; }) {
    std::optional<std::optional<T>> success;
    std::optional<std::pair<int64_t, std::string>> error;
    core->StartRequest<T>(
        RequestInfo(raw.BaseUrl() + "/x", "GET"), [&](std::optional<T> v) { success = std::move(v); },
        [&](int64_t s, const std::string& m) { error.emplace(s, m); }, false);
    PumpUntil([&] { return success || error || alsoDone(); });
    // Runs on briefly after the first result, so that a second callback coming by mistake would
    // show up too.
    PumpFor(0.05);
    return {success, error};
  }
};

TEST_F(BodylessReplyTest, MaintenanceWithoutBodyRaisesEmptyMessage) {
  RawReplyServer raw(600, "");
  std::vector<std::string> raised;
  core->OnMaintain.Add([&](const std::string& m) { raised.push_back(m); });
  // A maintenance answer calls neither callback: wait for the event.
  auto [success, error] = Send<std::string>(raw, [&] { return !raised.empty(); });
  // Comparing the whole list checks that the event was raised once, and with an empty message.
  EXPECT_EQ(raised, std::vector<std::string>{""});
  EXPECT_FALSE(success);
  EXPECT_FALSE(error);
}

TEST_F(BodylessReplyTest, ErrorWithoutBodyGetsTransportText) {
  RawReplyServer raw(503, "");
  auto [success, error] = Send<std::string>(raw);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->first, 503);
  // With no body to take a message from, the text is the reply's status line.
  EXPECT_EQ(error->second, "HTTP/1.1 503 Service Unavailable");
}

// No bytes mean something different for each type: a string is present and empty, a record is none
// because there is no JSON to read, and a mail list is present with no items.
TEST_F(BodylessReplyTest, EmptySuccessBodyGivesWhatEachFormatterGivesForNoBytes) {
  RawReplyServer raw(200, "");
  auto text = Send<std::string>(raw).first;
  ASSERT_TRUE(text);
  EXPECT_EQ(**text, "");
  auto record = Send<ConfigResponse>(raw).first;
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->has_value());
  auto mails = Send<std::vector<MailBoxItem>>(raw).first;
  ASSERT_TRUE(mails && mails->has_value());
  EXPECT_TRUE((*mails)->empty());
}

// A 200 still counts as success when its body cannot be read: the success callback runs with no
// value, and the log line is the sign of what went wrong.
TEST_F(BodylessReplyTest, UnreadableSuccessBodyLogsAndPassesNone) {
  RawReplyServer raw(200, "{not json", "application/json");
  auto record = Send<ConfigResponse>(raw).first;
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->has_value());
  EXPECT_TRUE(LogContains("Failed to ORQSerializer Deserialize orq::ConfigResponse error: $"));
}

TEST_F(BodylessReplyTest, NoReplyReportsStatusZero) {
  std::string closed;
  {
    // The server lives just long enough to give a valid address. Once it is gone nothing listens
    // on that port, so the request ends without any HTTP status and reports 0.
    RawReplyServer raw(200, "");
    closed = raw.BaseUrl();
  }
  std::optional<std::pair<int64_t, std::string>> error;
  core->StartRequest<std::string>(
      RequestInfo(closed + "/x", "GET"), nullptr, [&](int64_t s, const std::string& m) { error.emplace(s, m); },
      false);
  ASSERT_TRUE(PumpUntil([&] { return error.has_value(); }));
  EXPECT_EQ(error->first, 0);
  EXPECT_FALSE(error->second.empty());
}

}  // namespace orq::test

namespace orq::test {

// The plain sender turns status 600 into OnMaintain and calls neither callback. Here the error
// callback gets 600 with the body's Message, and the event must stay silent.
TEST_F(BodylessReplyTest, MultipartTreats600LikeAnyOtherStatus) {
  RawReplyServer raw(600, R"({"StatusCode":600,"Message":"m"})", "application/json");
  int maintained = 0;
  core->OnMaintain.Add([&](const std::string&) { ++maintained; });
  std::optional<std::pair<int64_t, std::string>> error;
  // Each entry is name, content, file name and content type. The first leaves the last two empty
  // and is a plain field; the second is a file.
  FormData form{{"field", "value", "", ""}, {"file", "bytes", "a.txt", "text/plain"}};
  core->StartCoroutine(core->SendMultiPartFormData<std::string>(
      form, RequestInfo(raw.BaseUrl() + "/upload", "POST"), false, nullptr,
      [&](int64_t s, const std::string& m) { error.emplace(s, m); }));
  ASSERT_TRUE(PumpUntil([&] { return error.has_value(); }));
  EXPECT_EQ(error->first, 600);
  EXPECT_EQ(error->second, "m");
  EXPECT_EQ(maintained, 0);
}

// An error callback that fails on the error body's message: the plain sender tries again with the
// transport text, the multipart sender reports the failure as 500.
TEST_F(BodylessReplyTest, FailingErrorCallbackPlainRetriesWithTransportTextMultipartReports500) {
  RawReplyServer raw(404, R"({"StatusCode":404,"Message":"m"})", "application/json");
  struct Case {
    bool multipart;
    std::vector<std::pair<int64_t, std::string>> calls;
  };
  for (Case c : {Case{false, {{404, "m"}, {404, "HTTP/1.1 404 Not Found"}}}, Case{true, {{404, "m"}, {500, "boom"}}}}) {
    std::vector<std::pair<int64_t, std::string>> calls;
    ErrorCallback onError = [&](int64_t s, const std::string& m) {
      calls.emplace_back(s, m);
      // Only the first call throws, so the second is recorded as the sender's answer to the
      // failure. Its text shows the source: the status line for plain, the exception's own "boom"
      // for multipart.
      if (calls.size() == 1) throw std::runtime_error("boom");
    };
    RequestInfo request(raw.BaseUrl() + "/x", c.multipart ? "POST" : "GET");
    if (c.multipart)
      core->StartCoroutine(core->SendMultiPartFormData<std::string>(FormData{{"field", "value", "", ""}}, request,
                                                                    false, nullptr, onError));
    else
      core->StartRequest<std::string>(request, nullptr, onError, false);
    PumpUntil([&] { return calls.size() == 2; });
    // Leaves time for a third call, which would make the recorded list differ.
    PumpFor(0.05);
    EXPECT_EQ(calls, c.calls) << (c.multipart ? "multipart" : "plain");
  }
}

}  // namespace orq::test
