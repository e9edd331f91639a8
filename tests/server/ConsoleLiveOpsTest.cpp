/*
 * Checks the console's live operations by changing them over HTTP as an operator and then looking
 * at the result as a game device would. Each test starts its own server, and one HTTP client
 * carries both the operator's cookie requests and the devices' bearer requests. A change is saved
 * first, then seen through the device API, then confirmed in the console's own listing or audit.
 * The refusals check that bad input gives 400 and a missing CSRF token or a disabled feature gives
 * 403.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "ConsoleClient.h"
#include "TestServer.h"
#include "server/Ticks.h"

namespace orq_server::test {
namespace {

using nlohmann::json;

// Two mails are saved, but only one is due at once. The device sees one mail, claims it, then
// activates the trigger point and sees two.
TEST(ConsoleLiveOpsTest, AuthoredMailReachesDevicesAndItsClaimsAreCounted) {
  TestServer ts(ConsoleClient::Options());
  auto cli = ts.Client();
  ConsoleClient console(*cli);
  auto saved = console.Post("/console/api/liveops/save",
                            {{"section", "mails"},
                             {"item", {{"title", {{"en", "Gift"}}}, {"body", "Enjoy"}, {"type", 2}, {"reward", "coin:100"}}}});
  ASSERT_EQ(saved->status, 200) << saved->body;
  // The item was saved without an id, so the reply supplies one. It is needed below to find this
  // mail in the console's list.
  const std::string id = json::parse(saved->body)["id"];
  ASSERT_EQ(console.Post("/console/api/liveops/save",
                         {{"section", "mails"},
                          {"item", {{"id", "lvl10"}, {"title", "Question"}, {"type", 4}, {"triggerPoint", "level_10"}}}})
                ->status,
            200);

  const httplib::Headers auth = {{"Authorization", "Bearer " + ts.LoginToken("dev-m")}};
  const json box = json::parse(cli->Get("/api/mail/all", auth)->body);
  ASSERT_EQ(box.size(), 1u) << "the trigger-point mail waits for level_10";
  EXPECT_EQ(box[0]["title"], "Gift");
  EXPECT_EQ(box[0]["reward"], "coin:100");
  // The claim uses the id from the device's own box, not the id the console returned on saving.
  EXPECT_EQ(cli->Get("/api/mail/use/" + box[0]["id"].get<std::string>(), auth)->body, "1");
  ASSERT_EQ(cli->Get("/api/mail/activated/level_10", auth)->status, 200);
  EXPECT_EQ(json::parse(cli->Get("/api/mail/all", auth)->body).size(), 2u);

  const json mails = console.GetJson("/console/api/liveops")["mails"];
  ASSERT_EQ(mails.size(), 2u);
  // The listing's order is not relied on, so the gift is picked out by its id.
  const json& gift = mails[0]["id"] == id ? mails[0] : mails[1];
  EXPECT_EQ(gift["delivered"], 1);
  EXPECT_EQ(gift["claimed"], 1);

  const json audit = console.GetJson("/console/api/audit");
  // The audit lists the newest entry first: index 0 is the level_10 mail and index 1 the gift. The
  // detail field is JSON held as text, so it takes a second parse.
  EXPECT_EQ(audit[0]["action"], "mails.save");
  EXPECT_EQ(audit[1]["action"], "mails.save");
  EXPECT_EQ(json::parse(audit[1]["detail"].get<std::string>())["reward"], "coin:100");

  // These go through the console helper with a valid cookie and token, so a 400 can only come from
  // the body itself.
  const struct {
    json body;
    const char* why;
  } refused[] = {
      {{{"section", "updates"}, {"item", {{"id", "x"}}}}, "not a live operations section"},
      {{{"section", "mails"}, {"item", {{"type", 9}}}}, "no such mail type"},
      {{{"section", "seasons"}, {"item", {{"id", 5}}}}, "id must be text"},
      {{{"section", "mails"}, {"item", "text"}}, "not an object"},
  };
  for (const auto& r : refused) EXPECT_EQ(console.Post("/console/api/liveops/save", r.body)->status, 400) << r.why;
  EXPECT_EQ(cli->Post("/console/api/liveops/save", {{"Cookie", console.cookie}},
                      json{{"section", "mails"}, {"item", {{"title", "x"}}}}.dump(), "application/json")
                ->status,
            403)
      << "no CSRF token";
}

TEST(ConsoleLiveOpsTest, MailIsEditedAndEndedAndStaysEnded) {
  TestServer ts(ConsoleClient::Options());
  auto cli = ts.Client();
  ConsoleClient console(*cli);
  // The fixed id makes the first save create the mail and each later save edit that same mail.
  auto save = [&](const char* title, const char* reward) {
    return console.Post("/console/api/liveops/save",
                        {{"section", "mails"},
                         {"item", {{"id", "m1"}, {"title", title}, {"type", 2}, {"reward", reward}}}})
        ->status;
  };
  // Logs in and fetches in one step. Repeating a device name returns to that device's box, and the
  // headers come back too, so a caller can claim as the same device.
  auto box = [&](const std::string& device) {
    const httplib::Headers auth = {{"Authorization", "Bearer " + ts.LoginToken(device)}};
    return std::pair{json::parse(cli->Get("/api/mail/all", auth)->body), auth};
  };
  ASSERT_EQ(save("Gift", "coin:100"), 200);
  const auto [kept, keptAuth] = box("dev-kept");
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_EQ(cli->Get("/api/mail/use/" + kept[0]["id"].get<std::string>(), keptAuth)->body, "1");
  // This fetch has to come before the edit: it gives the device its unclaimed copy, which the edit
  // must then reach.
  ASSERT_EQ(box("dev-unclaimed").first.size(), 1u);

  ASSERT_EQ(save("Bigger gift", "coin:200"), 200);
  const json edited = box("dev-unclaimed").first;
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0]["title"], "Bigger gift") << "delivered copies show the edit";
  EXPECT_EQ(edited[0]["reward"], "coin:200");

  const json end = {{"section", "mails"}, {"id", "m1"}};
  EXPECT_EQ(cli->Post("/console/api/liveops/end", {{"Cookie", console.cookie}}, end.dump(), "application/json")->status,
            403)
      << "no CSRF token";
  ASSERT_EQ(console.Post("/console/api/liveops/end", end)->status, 200);
  EXPECT_EQ(console.GetJson("/console/api/audit")[0]["action"], "mails.end");
  // The three devices cover the three cases at the end of a mail: a copy delivered but not
  // claimed, a copy claimed, and no copy yet.
  EXPECT_EQ(box("dev-unclaimed").first.size(), 0u) << "an unclaimed copy ends with its mail";
  EXPECT_EQ(box("dev-kept").first.size(), 1u) << "a claimed copy stays";
  EXPECT_EQ(box("dev-new").first.size(), 0u) << "nobody new gets an ended mail";

  // Saving an ended mail still succeeds with 200, yet its endedTime stays set and a new device
  // receives nothing.
  ASSERT_EQ(save("Gift again", "coin:300"), 200);
  EXPECT_EQ(box("dev-newer").first.size(), 0u) << "editing does not start it again";
  EXPECT_GT(console.GetJson("/console/api/liveops")["mails"][0]["endedTime"].get<std::int64_t>(), 0);
  EXPECT_EQ(console.Post("/console/api/liveops/end", {{"section", "mails"}, {"id", "nope"}})->status, 400);
}

TEST(ConsoleLiveOpsTest, SeasonsEndAndMediaAndFaultsChange) {
  TestServer ts(ConsoleClient::Options());
  auto cli = ts.Client();
  ConsoleClient console(*cli);
  // The item includes a score on purpose. The save is accepted, but the season must still list 0
  // players.
  ASSERT_EQ(console.Post("/console/api/liveops/save",
                         {{"section", "seasons"},
                          {"item", {{"id", "s1"}, {"endInSeconds", 3600}, {"scores", {{"u", 5}}},
                                    {"rewards", json::array({{{"topRange", "1|10"}, {"reward", "gem:5"}}})}}}})
                ->status,
            200);
  json seasons = console.GetJson("/console/api/liveops")["seasons"];
  ASSERT_EQ(seasons.size(), 1u);
  EXPECT_GT(seasons[0]["endTime"].get<std::int64_t>(), Ticks::Now());
  EXPECT_EQ(seasons[0]["players"], 0) << "the console writes no scores";
  ASSERT_EQ(console.Post("/console/api/liveops/end", {{"section", "seasons"}, {"id", "s1"}})->status, 200);
  // Ending moves endTime from an hour ahead to the present. The bound is inclusive because both
  // readings may fall on the same tick.
  EXPECT_LE(console.GetJson("/console/api/liveops")["seasons"][0]["endTime"].get<std::int64_t>(), Ticks::Now());
  EXPECT_EQ(console.Post("/console/api/liveops/end", {{"section", "seasons"}, {"id", "nope"}})->status, 400);

  ASSERT_EQ(console.Post("/console/api/liveops/media", {{"name", "a.png"}, {"contentType", "image/png"}, {"base64", "iVBORw0="}})
                ->status,
            200);
  // Eight base64 characters with one padding sign decode to 6 - 1 = 5 bytes.
  EXPECT_EQ(console.GetJson("/console/api/liveops")["media"][0]["bytes"], 5);
  // The data is valid here, so the name with its parent-directory step is what gets refused; the
  // next call has a plain name and bad data.
  EXPECT_EQ(console.Post("/console/api/liveops/media", {{"name", "../x"}, {"base64", "AAAA"}})->status, 400);
  EXPECT_EQ(console.Post("/console/api/liveops/media", {{"name", "x"}, {"base64", "A*A"}})->status, 400);

  auto set = console.Post("/console/api/faults", {{"rules", json::array({{{"path", "/api/config"}, {"status", 503}}})}});
  ASSERT_EQ(set->status, 200) << set->body;
  // The rule set by the operator takes effect on the device API straight away.
  EXPECT_EQ(cli->Get("/api/config")->status, 503);
  EXPECT_EQ(console.Post("/console/api/faults", {{"rules", json::array({{{"bogus", 1}}})}})->status, 400);

  // With admin off, signing in to the console still works, but both reading and setting faults are
  // refused.
  ServerOptions production = ConsoleClient::Options();
  production.admin = false;
  TestServer prod(production);
  auto prodCli = prod.Client();
  ConsoleClient prodConsole(*prodCli);
  EXPECT_EQ(prodConsole.Get("/console/api/faults")->status, 403);
  EXPECT_EQ(prodConsole.Post("/console/api/faults", {{"rules", json::array()}})->status, 403);
}

}  // namespace
}  // namespace orq_server::test
