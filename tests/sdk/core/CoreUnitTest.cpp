/*
 * Tests the core's building blocks: URL rules and query helpers, request building, event JSON, the
 * event queue, response parsing, tick conversion, host settings, the choice of the core instance
 * and small utilities. Pure functions are called from plain tests; those that need the log,
 * settings or engine use a fixture built on SdkTestEnvironment. Several tests are tables whose
 * rows print their input on failure. Time appears on three scales, ticks from year 1, seconds from
 * 2000 and the system clock from 1970, and the tests tie them to one another.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "tests/support/SdkTestEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Settings.h"
#include "sdk/core/ConcurrentEventQueue.h"
#include "sdk/core/DomainHelper.h"
#include "sdk/core/EventItem.h"
#include "sdk/core/MailBoxItem.h"
#include "sdk/core/ORQSerializer.h"
#include "sdk/core/ORQUtils.h"
#include "sdk/core/RequestInfo.h"
#include "sdk/core/Ticks.h"
#include "sdk/core/UriExtension.h"

namespace orq::test {

// ---------------------------------------------------------------- URLs

TEST(UriTest, PlainHttpOnlyForLoopbackHosts) {
  struct Case {
    const char* url;
    bool accepted;
  };
  for (auto c : {Case{"https://api.example.com/a", true}, Case{"http://127.0.0.1:8080/a", true},
                 Case{"http://127.4.5.6/a", true}, Case{"http://localhost/a", true}, Case{"http://[::1]:9/a", true},
                 Case{"http://api.example.com/a", false}, Case{"http://128.0.0.1/a", false},
                 Case{"http://127.0.0.1.evil.com/a", false}, Case{"http://10.0.0.1/a", false},
                 Case{"ftp://127.0.0.1/a", false}, Case{"not a url", false}, Case{"https:///nohost", false}}) {
    bool accepted = true;
    try {
      // The constructor does the check and throws, so a refused URL never becomes a request.
      RequestInfo r(c.url, "GET");
    } catch (const std::invalid_argument&) {
      accepted = false;
    }
    EXPECT_EQ(accepted, c.accepted) << c.url;
  }
}

TEST(UriTest, QueryHelpers) {
  Uri uri("https://h.example:8443/p/q?a=1&b=x%20y+z&c");
  EXPECT_EQ(UriExtension::GetQuery(uri), "a=1&b=x%20y+z&c");
  // Both %20 and + turn into blanks, so x%20y+z reads "x y z". A name without "=" gives an empty
  // value, while an absent name gives nullopt; callers can tell the two apart.
  EXPECT_EQ(UriExtension::GetQueryParamValue(uri, "b"), "x y z");
  EXPECT_EQ(UriExtension::GetQueryParamValue(uri, "c"), "");
  EXPECT_EQ(UriExtension::GetQueryParamValue(uri, "d"), std::nullopt);
  EXPECT_EQ(UriExtension::GetBaseUrl(uri), "https://h.example:8443/p/q");
  EXPECT_EQ(UriExtension::GetQuery(Uri("https://h/p")), "");
}

TEST(UriTest, EscapeLeavesOrdinaryValuesAlone) {
  EXPECT_EQ(UriExtension::EscapeDataString("abc-DEF_1.2~"), "abc-DEF_1.2~");
  // Escaping works on UTF-8 bytes: é is the two bytes C3 A9 and becomes two escapes.
  EXPECT_EQ(UriExtension::EscapeDataString("a&b=c d/é"), "a%26b%3Dc%20d%2F%C3%A9");
  EXPECT_EQ(UriExtension::UnescapeDataString("a%26b%3Dc%20d%2F%C3%A9"), "a&b=c d/é");
  // An escape that is not two hex digits (%zz) or is cut off by the end (%4) stays as it was
  // instead of failing.
  EXPECT_EQ(UriExtension::UnescapeDataString("bad%zz%4"), "bad%zz%4");
}

// ---------------------------------------------------------------- requests

TEST(RequestInfoTest, EngineRequestHeaders) {
  RequestInfo r("https://h.example/api", "POST");
  r.SetBodyRaw("{}");
  auto withToken = r.ToEngineRequest("tok");
  EXPECT_EQ(withToken.timeoutSeconds, 5);
  EXPECT_EQ(withToken.body, "{}");
  EXPECT_EQ(withToken.headers, (std::vector<std::pair<std::string, std::string>>{
                                   {"Authorization", "Bearer tok"}, {"Content-Type", "application/json"}}));
  // An empty token leaves the Authorization header out altogether; the one header left is the
  // content type.
  EXPECT_EQ(r.ToEngineRequest("").headers.size(), 1u);
  EXPECT_LE(withToken.maxResponseBytes, RequestInfo::MAX_RESPONSE_BYTES);
  // The background form sets a content type only with a body.
  RequestInfo get("https://h.example/api", "GET");
  EXPECT_EQ(get.ToHttpRequestMessage("").headers.size(), 0u);
}

// The content type is compared as a whole: adding a charset already makes the data string empty,
// although the body is the same JSON.
TEST(RequestInfoTest, DataStringNeedsTheExactJsonContentType) {
  RequestInfo r("https://h.example/api", "POST");
  r.SetBodyRaw(R"({"a":1})");
  EXPECT_EQ(r.GetDataString(), R"({"a":1})");
  r.SetContentType("application/json; charset=utf-8");
  EXPECT_EQ(r.GetDataString(), "");
  r.SetMessagePackContentType();
  EXPECT_EQ(r.GetDataString(), "");
}

// ---------------------------------------------------------------- events

TEST(EventItemTest, JsonKeepsOrderAndStringValues) {
  EventItem e("level_log", {Parameter("b", int64_t{2}), Parameter("a", "x"), Parameter("n", 0.1)});
  // Adds a second "b" to the item. In the JSON the name keeps its first place and takes the later
  // value, so "b":"3" comes before "a".
  e.AddParameter(Parameter("b", "3"));
  EXPECT_EQ(e.ToJson(), R"({"eventName":"level_log","parameters":{"b":"3","a":"x","n":"0.1"}})");
  // A null text becomes an empty value. Numbers are turned into text too: 2 gives "2", 0.1 gives
  // "0.1".
  EXPECT_EQ(Parameter("x", static_cast<const char*>(nullptr)).value, "");
  EXPECT_EQ(Parameter("x", 1e21).value, "1e+21");
  EXPECT_EQ(Parameter("x", "v").ToJson(), R"({"name":"x","value":"v"})");
}

// ---------------------------------------------------------------- formatters

// A batch reserved on the main thread leaves the count at once and keeps its place: the pool
// takes the reserved batches oldest first, the flush and the tests take what follows them.
TEST(ConcurrentEventQueueTest, ReservedBatchesLeaveTheCountAndKeepTheirOrder) {
  ConcurrentEventQueue queue;
  auto names = [](const std::vector<EventItem>& events) {
    std::string out;
    for (const auto& e : events) out += e.eventName();
    return out;
  };
  for (char c : std::string("abcdefg")) queue.Enqueue(EventItem(std::string(1, c)));
  // Splits abcdefg into ab and cde, leaving f and g to be counted. The second argument caps how
  // many reserved batches may wait; 10 is out of reach here.
  EXPECT_TRUE(queue.ReserveFullBatch(2, 10));
  EXPECT_TRUE(queue.ReserveFullBatch(3, 10));
  EXPECT_FALSE(queue.ReserveFullBatch(3, 10)) << "only f and g are left";
  EXPECT_EQ(queue.Count(), 2u);
  EXPECT_EQ(queue.reservedBatches(), 2u);
  // Two events are too few for a batch of 3, so nothing is taken. DequeueUpTo has no such minimum
  // and returns f, passing over the older events that are reserved.
  EXPECT_TRUE(queue.DequeueFullBatch(3).empty());
  EXPECT_EQ(names(queue.DequeueUpTo(1)), "f");
  EXPECT_EQ(names(queue.TakeReservedBatch()), "ab");
  EXPECT_EQ(names(queue.TakeReservedBatch()), "cde");
  EXPECT_TRUE(queue.TakeReservedBatch().empty());
  EXPECT_EQ(names(queue.DequeueUpTo(5)), "g");
}

// With as many batches waiting as allowed, the next full batch is dropped, not queued.
TEST(ConcurrentEventQueueTest, FullBatchBeyondTheCapIsDropped) {
  ConcurrentEventQueue queue;
  for (char c : std::string("abcde")) queue.Enqueue(EventItem(std::string(1, c)));
  EXPECT_TRUE(queue.ReserveFullBatch(2, 1));
  // The one allowed place is held by ab, so cd is removed and lost, leaving e. False therefore has
  // two meanings: too few events, with the queue untouched as in the test above, or a full batch
  // thrown away.
  EXPECT_FALSE(queue.ReserveFullBatch(2, 1));
  EXPECT_EQ(queue.Count(), 1u);
  EXPECT_EQ(queue.TakeReservedBatch().size(), 2u);
  EXPECT_EQ(queue.DequeueUpTo(5).front().eventName(), "e");
}

class SerializerTest : public SdkTestEnvironment {
 protected:
  ResponseResolver resolver{std::make_shared<JsonResonseResolver>()};
};

TEST_F(SerializerTest, LookupHasThreeFixedEntries) {
  EXPECT_NE(resolver.GetFormatter(typeid(std::string)), nullptr);
  // The lookup must hand out the resolver's own login formatter, not a second one. The cast brings
  // both pointers to the same base type for the comparison.
  EXPECT_EQ(resolver.GetFormatter(typeid(LoginResponse)),
            std::static_pointer_cast<IResponseFormatterBase>(resolver.responseResolver->GetLoginResponseFormatter()));
  EXPECT_NE(resolver.GetFormatter(typeid(std::vector<MailBoxItem>)), nullptr);
  // A type without an entry gives null rather than an exception, so a caller has to check.
  EXPECT_EQ(resolver.GetFormatter(typeid(ConfigResponse)), nullptr);
}

TEST_F(SerializerTest, ReadsRecordsAndMails) {
  // A field the record does not know ("extra") is passed over without harm.
  auto login = ORQSerializer::Deserialize<LoginResponse>(
      R"({"accessToken":"t","utcTime":"638000000000000000","userId":"u","logBatchSize":3,"extra":1})", resolver);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->utcTime, 638000000000000000);  // ticks may come as decimal text
  EXPECT_EQ(login->logBatchSize, 3);
  EXPECT_EQ(login->delayTimeSendScore, 20);  // missing: the current tunable
  auto mails = ORQSerializer::Deserialize<std::vector<MailBoxItem>>(
      R"([{"id":"m1","type":2,"read":true,"createdAt":630822816000000000},{"id":"m2"}])", resolver);
  ASSERT_TRUE(mails);
  ASSERT_EQ(mails->size(), 2u);
  EXPECT_EQ((*mails)[0].type, MailContentType::Reward);
  EXPECT_TRUE((*mails)[0].read);
  // 2000-01-01 is 730119 days after 0001-01-01; at 864000000000 ticks a day that makes the
  // 630822816000000000 in the JSON.
  EXPECT_EQ((*mails)[0].GetCreatedAtTime(), ORQUtils::kEpoch2000);
  EXPECT_EQ((*mails)[1].id, "m2");
}

TEST_F(SerializerTest, FailureLogsTheTypeAndGivesNone) {
  // The shape is wrong, not the JSON: an array where a record is expected, and below an object
  // where a list is expected. Both give none instead of throwing.
  EXPECT_FALSE(ORQSerializer::Deserialize<ErrorMessage>("[1]", resolver));
  EXPECT_TRUE(LogContains("Failed to ORQSerializer Deserialize orq::ErrorMessage error: $"));
  EXPECT_FALSE(ORQSerializer::Deserialize<std::vector<MailBoxItem>>(R"({"id":1})", resolver));
  // For a string, bytes that are not UTF-8 give a value that is present but empty, unlike the none
  // of the other types.
  EXPECT_EQ(ORQSerializer::Deserialize<std::string>("\xff\xfe", resolver), "");  // not UTF-8
}

// Numbers a field cannot hold are refused (the field keeps its value), never wrapped or
// converted out of range; tick counts beyond year 1 to 9999 are clamped to it.
TEST(JsonReadTest, OutOfRangeNumbersAreRefused) {
  const struct {
    const char* json;
    int32_t type;
    int64_t createdAt;
  } cases[] = {
      {R"({"type":3,"createdAt":9223372036854775807})", 3, INT64_MAX},
      {R"({"type":-2147483648,"createdAt":-9223372036854775808})", INT32_MIN, INT64_MIN},
      {R"({"type":2147483648,"createdAt":9223372036854775808})", 7, 5},
      {R"({"type":-2147483649,"createdAt":18446744073709551615})", 7, 5},
      {R"({"type":2147483648.0,"createdAt":9223372036854775808.0})", 7, 5},
      {R"({"type":-2147483649.0,"createdAt":-9223372036854775809.0e3})", 7, 5},
      {R"({"type":2147483647.5,"createdAt":-9223372036854775808.0})", INT32_MAX, INT64_MIN},
      {R"({"type":1e300,"createdAt":"9223372036854775808"})", 7, 5},
  };
  for (const auto& c : cases) {
    MailBoxItem mail;
    // The 7 here and the 5 below mark "not written": rows expecting 7 and 5 are those whose
    // numbers must be refused. An accepted fraction is cut, so 2147483647.5 gives INT32_MAX. As a
    // double, 9223372036854775808.0 is 2^63 and one too many for int64, while its negative just
    // fits.
    mail.type = static_cast<MailContentType>(7);
    mail.createdAt = 5;
    ReadEngineJson(c.json, mail);
    EXPECT_EQ(static_cast<int32_t>(mail.type), c.type) << c.json;
    EXPECT_EQ(mail.createdAt, c.createdAt) << c.json;
  }
}

TEST(TicksTest, OutOfRangeTicksAreClamped) {
  const struct {
    int64_t ticks, expected;
  } cases[] = {
      {INT64_MIN, 0}, {-1, 0}, {0, 0}, {kUnixEpochTicks, kUnixEpochTicks}, {kMaxTicks, kMaxTicks}, {INT64_MAX, kMaxTicks},
  };
  for (const auto& c : cases) {
    // Going there and back clamps to 0 and kMaxTicks: -1 comes back as 0, values inside the range
    // come back unchanged. The mail getters must agree with the same clamp.
    EXPECT_EQ(DateTimeToTicks(TicksToDateTime(c.ticks)), c.expected) << c.ticks;
    MailBoxItem mail;
    mail.createdAt = c.ticks;
    mail.expiredAt = c.ticks;
    EXPECT_EQ(mail.GetCreatedAtTime(), TicksToDateTime(c.expected)) << c.ticks;
    EXPECT_EQ(mail.GetExpiredAtTime(), TicksToDateTime(c.expected)) << c.ticks;
  }
  // Clamps in the other direction too: a DateTime this far before 1970 lies before year 1 and
  // gives tick 0.
  EXPECT_EQ(DateTimeToTicks(DateTime(TickDuration(INT64_MIN))), 0);
  EXPECT_EQ(DateTimeToTicks(DateTime(TickDuration(INT64_MAX))), kMaxTicks);
  // The 2000-epoch helpers stay inside the same range.
  EXPECT_EQ(ORQUtils::ConvertToUnixTime(DateTime(TickDuration(INT64_MIN))), -63082281600.0);
  // Such a number of seconds cannot be held in ticks, so it has to be limited before the
  // conversion. Year 1 begins 63082281600 s (730119 days) before 2000, and anything earlier stops
  // there.
  EXPECT_EQ(DateTimeToTicks(ORQUtils::ConvertFromUnixTime(-1e300)), 0);
  EXPECT_EQ(DateTimeToTicks(ORQUtils::ConvertFromUnixTime(1e300)), kMaxTicks);
  // NaN is neither below nor above the limits, so it needs an answer of its own: the 2000 epoch.
  EXPECT_EQ(ORQUtils::ConvertFromUnixTime(std::nan("")), ORQUtils::kEpoch2000);
}

// ---------------------------------------------------------------- domains and settings

class DomainHelperTest : public SdkTestEnvironment {};

TEST_F(DomainHelperTest, EnvironmentSwitchesFourHostsAndNeverTheConfigHost) {
  // The slash at the end is dropped on loading. FormatUrl joins host and path as they are, and the
  // paths bring their own leading slash.
  plat::Settings::Set(DomainHelper::SETTING_CONFIG, "https://config.example/");
  plat::Settings::Set(DomainHelper::SETTING_MAIN, "https://main.example");
  plat::Settings::Set(DomainHelper::SETTING_SSO, "https://sso.example");
  plat::Settings::Set(DomainHelper::SETTING_GAME, "https://game.example");
  plat::Settings::Set(DomainHelper::SETTING_ADS, "https://ads.example");
  plat::Settings::Set(DomainHelper::SETTING_DEVELOPMENT, "https://dev.example");
  DomainHelper::LoadHostsFromSettings();
  EXPECT_EQ(DomainHelper::domainORQConfig, "https://config.example");
  EXPECT_EQ(DomainHelper::domainSSO, "https://sso.example");
  // One development host replaces four production hosts. The loaded ones are remembered, since
  // switching back below restores them without reading the settings again.
  DomainHelper::SetDomain(Environment::Development);
  for (auto* d : {&DomainHelper::domainORQ, &DomainHelper::domainSSO, &DomainHelper::domainGame,
                  &DomainHelper::domainAds})
    EXPECT_EQ(*d, "https://dev.example");
  EXPECT_EQ(DomainHelper::domainORQConfig, "https://config.example");
  DomainHelper::SetDomain(static_cast<Environment>(7));  // unknown: unchanged
  EXPECT_EQ(DomainHelper::domainGame, "https://dev.example");
  DomainHelper::SetDomain(Environment::Production);
  EXPECT_EQ(DomainHelper::domainAds, "https://ads.example");
  EXPECT_EQ(DomainHelper::FormatUrl(DomainHelper::domainORQ, "/api/x"), "https://main.example/api/x");
}

// A refused host is left empty and logged with its setting's name. It does not stop the load: the
// loopback host set beside it is still taken.
TEST_F(DomainHelperTest, PlainHttpHostOffLoopbackIsRefused) {
  plat::Settings::Set(DomainHelper::SETTING_MAIN, "http://main.example");
  plat::Settings::Set(DomainHelper::SETTING_SSO, "http://127.0.0.1:9000");
  DomainHelper::LoadHostsFromSettings();
  EXPECT_EQ(DomainHelper::domainORQ, "");
  EXPECT_EQ(DomainHelper::domainSSO, "http://127.0.0.1:9000");
  EXPECT_TRUE(LogContains("ORQ setting orq.host.main refused: Refusing plain http:// to non-loopback host"));
}

// ---------------------------------------------------------------- component instances

class CoreInstanceTest : public SdkTestEnvironment {};

TEST_F(CoreInstanceTest, DecoyIsReplacedAndTheFirstRealCoreWins) {
  ORQCore* decoy = ORQCore::Instance();
  EXPECT_TRUE(LogContains("ORQ is NOT set up!!! Please drag ORQObject to the scene and fill in appId"));
  ASSERT_NE(decoy, nullptr);
  EXPECT_TRUE(decoy->isDecoy);
  EXPECT_EQ(decoy->appId, "");  // settings are not applied to a decoy
  EXPECT_EQ(ORQCore::Instance(), decoy);

  ORQCore* real = CreateCore();
  EXPECT_EQ(ORQCore::Instance(), real);
  EXPECT_EQ(ORQService::GetInstance(), real);
  EXPECT_EQ(real->appId, "test-app");
  ORQCore* second = CreateCore();
  // The frame comes before the counting, so that the surplus objects have gone: neither the decoy
  // nor the second core may still be found.
  runner.RunFrames(1);
  EXPECT_EQ(ORQCore::Instance(), real);
  EXPECT_EQ(plat::GameObject::Find("ORQ Decoy"), nullptr);
  (void)second;
  EXPECT_EQ(plat::GameObject::FindObjectsOfType<ORQCore>().size(), 1u);
}

TEST_F(CoreInstanceTest, LoginIdentityAndBudget) {
  ORQCore* core = CreateCore();
  // The blanks around the app id are trimmed.
  LoginInfo info = core->GetLoginInfo("  app  ");
  EXPECT_EQ(info.appId, "app");
  EXPECT_EQ(info.os, 1);
  EXPECT_EQ(info.sdkVersion, "1.1.6.0");
  EXPECT_TRUE(info.IsValid());
  // One empty field, here the app id, is enough to make the identity invalid.
  EXPECT_FALSE(LoginInfo("", "d", "v", 1, "p").IsValid());
  // The ordered parser keeps the order of the text, so this checks that appId is written first.
  EXPECT_EQ(nlohmann::ordered_json::parse(info.ToJson()).begin().key(), "appId");
  // Zero does not mean no tries: Init turns it into the largest int32 as the retry budget.
  core->loginRetry = 0;
  core->Init(LoginInfo("", "d", "v", 1, "p"));  // invalid identity: nothing sent, budget unlimited
  EXPECT_EQ(core->retryCount, std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(LogContains("ORQ Environment: Production"));
}

// ---------------------------------------------------------------- utilities and ticks

TEST(ORQUtilsTest, TimeFormats) {
  struct Case {
    int input;
    const char* minutes;
    const char* seconds;
  };
  // The same number is read as minutes by FormatTime and as seconds by FormatTimeSecond. 3725
  // minutes are 62 h 5 min, "62:05:00", as hours do not roll over into days; 3725 seconds are 1 h
  // 2 min 5 s, "1:02:05". Below an hour the hour field is left out, and it is never padded. A
  // negative input puts its sign on the field that holds it.
  for (auto c : {Case{0, "00:00", "00:00"}, Case{5, "05:00", "00:05"}, Case{59, "59:00", "00:59"},
                 Case{61, "1:01:00", "01:01"}, Case{-5, "-05:00", "00:-05"}, Case{3600, "60:00:00", "1:00:00"},
                 Case{3725, "62:05:00", "1:02:05"}}) {
    EXPECT_EQ(ORQUtils::FormatTime(c.input), c.minutes) << c.input;
    EXPECT_EQ(ORQUtils::FormatTimeSecond(c.input), c.seconds) << c.input;
  }
  // 7322 = 2 * 3600 + 2 * 60 + 2. Minutes and seconds are what remains after the larger unit, not
  // totals, which would be 122 and 7322.
  EXPECT_EQ(ORQUtils::GetHours(7322), 2);
  EXPECT_EQ(ORQUtils::GetMinutes(7322), 2);
  EXPECT_EQ(ORQUtils::GetSeconds(7322), 2);
}

TEST(ORQUtilsTest, EpochIs2000AndHelpers) {
  EXPECT_EQ(ORQUtils::ConvertToUnixTime(ORQUtils::kEpoch2000), 0.0);
  // The half second must survive both conversions, so neither may round to whole seconds.
  EXPECT_EQ(ORQUtils::ConvertToUnixTime(ORQUtils::ConvertFromUnixTime(86400.5)), 86400.5);
  // 2000-01-01 is 946684800 s after 1970-01-01.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(ORQUtils::kEpoch2000.time_since_epoch()).count(),
            946684800);
  EXPECT_EQ(TicksToDateTime(kUnixEpochTicks).time_since_epoch().count(), 0);
  EXPECT_EQ(ORQUtils::GenerateSHA256NonceFromRawNonce("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Applying the same key twice gives the text back. The key is shorter than the text and so has
  // to repeat, which an empty key cannot do; that one throws.
  EXPECT_EQ(ORQUtils::XOROperator(ORQUtils::XOROperator("hello", "k3"), "k3"), "hello");
  EXPECT_THROW(ORQUtils::XOROperator("a", ""), std::invalid_argument);
  auto r = ORQUtils::GenerateRandomString(40);
  EXPECT_EQ(r.size(), 40u);
  EXPECT_EQ(r.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._"), std::string::npos);
  try {
    ORQUtils::GenerateRandomString(0);
    // Reached only if no exception came. The try block is used instead of EXPECT_THROW because the
    // message is checked as well.
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
  }
}

}  // namespace orq::test
