/*
 * Calls the SDK modules one request at a time and prints their answers in order. Run goes through
 * the groups, and nearly every request goes through Step, which starts it, runs engine frames
 * until its callback reports through done, and counts a failure when it reports one or stays
 * silent. As Step blocks, a later step can use what an earlier one fetched: ids and mails pass
 * between them in shared pointers. The runner, core and output stream belong to the caller, which
 * must have logged in first, as the tour does not do it.
 */
#include "ModuleTour.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/system/DataFolder.h"
#include "platform/system/UrlOpener.h"
#include "sdk/ads/AdInhouseController.h"
#include "sdk/ads/CustomAdsController.h"
#include "sdk/ads/ORQAds.h"
#include "sdk/ads/ORQAdsEventController.h"
#include "sdk/ads/ORQInterstitialAds.h"
#include "sdk/ads/ORQVideoAds.h"
#include "sdk/analytics/ORQApp.h"
#include "sdk/analytics/ORQBug.h"
#include "sdk/analytics/ORQSendy.h"
#include "sdk/analytics/ORQUser.h"
#include "sdk/core/ORQCore.h"
#include "sdk/liveops/ORQEventProgress.h"
#include "sdk/liveops/ORQEventTimeline.h"
#include "sdk/liveops/ORQLeaderboadSeason.h"
#include "sdk/liveops/ORQLeaderboard.h"
#include "sdk/liveops/ORQMailBox.h"

#include "AdScreenshot.h"

using namespace orq;

namespace {

// Quotes the message only when there is one: 500 with the text busy gives status 500 "busy", while
// an empty message leaves just status 500.
std::string Failure(int64_t status, const std::string& message) {
  return "status " + std::to_string(status) + (message.empty() ? "" : " \"" + message + "\"");
}

// An error callback for steps whose refusal (200, "") is a normal answer.
ErrorCallback RefusalIsAnswer(const std::function<void(const std::string&, bool)>& done, const char* refused) {
  // refused is kept as a bare pointer, so it must outlive the callback; the callers here pass
  // string literals. Status 200 with a message is still a failure.
  return [done, refused](int64_t status, const std::string& message) {
    if (status == 200 && message.empty()) done(refused, true);
    else done(Failure(status, message), false);
  };
}

// Turns any error answer into a failed step, even one with status 200. The callback holds its own
// copy of done, as it may be called after the step's start function has returned.
ErrorCallback Fail(const std::function<void(const std::string&, bool)>& done) {
  return [done](int64_t status, const std::string& message) { done(Failure(status, message), false); };
}

// The player's own entry with the name Ann and 1234 points reads "#Ann(you) 1234".
std::string Player(const LeaderboardItem& i) {
  return "#" + i.userName + (i.isSelf ? "(you)" : "") + " " + std::to_string(i.score);
}

}  // namespace

// Runs one frame at a time and tests cond before the time, so a condition that already holds costs
// no frame, and one that comes true in the last frame still counts. The limit is real time on a
// monotonic clock, not game time. Returns false when the time runs out.
bool ModuleTour::RunUntil(const std::function<bool()>& cond, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    runner_.RunFrames(1);
    // The short pause keeps the wait from using a whole processor core while an answer is on its
    // way.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Runs one request to its end and prints its line. start may call done at once, in a later frame,
// or after running frames itself; the time limit begins only when start has returned. A time-out
// and a reported failure each add one to failures_.
void ModuleTour::Step(const std::string& name, const std::function<void(Done)>& start, double seconds) {
  // Shared so a late answer after the time-out writes into live memory.
  struct Outcome {
    bool done = false, ok = false;
    std::string text;
  };
  auto outcome = std::make_shared<Outcome>();
  start([outcome](const std::string& text, bool ok) {
    // The first report wins: a second call of done, for instance from a close after an error,
    // can't change the result.
    if (outcome->done) return;
    outcome->done = true;
    outcome->ok = ok;
    outcome->text = text;
  });
  const bool answered = RunUntil([&] { return outcome->done; }, seconds);
  std::string label = name;
  // Pads the name to 26 characters; the max keeps resize from cutting a longer one. "invite code"
  // has 11 characters and gets 15 spaces, and with the blank printed after the label its text
  // starts in column 28.
  label.resize(std::max<size_t>(label.size(), 26), ' ');
  if (!answered) {
    out_ << label << " FAILED: no answer\n";
    ++failures_;
  } else if (!outcome->ok) {
    out_ << label << " FAILED: " << outcome->text << "\n";
    ++failures_;
  } else {
    out_ << label << " " << outcome->text << "\n";
  }
}

// Each group finishes before the next begins. failures_ is not reset here, so a second Run on the
// same object would go on counting from the first total.
int ModuleTour::Run() {
  User();
  AppBugNewsletter();
  Leaderboards();
  TimedEvents();
  MailBox();
  Ads();
  return failures_;
}

void ModuleTour::User() {
  // This call takes no callback, so its effect shows only in the step below, which reads the name
  // and language back.
  ORQUser::SetUserProperties(
      ORQUser::PropertyMap{{"name", "Sample Player"}, {"lang", "en"}, {"countryCode", "VN"}, {"level", 12}});
  // An empty text fails the step, and so does the error callback, which brings a message but no
  // status.
  Step("user properties", [](Done done) {
    // Sent at once while logged in; read back after a short wait for the post.
    ORQUser::GetProperties(
        std::vector<PropertyPreset>{PropertyPreset::name, PropertyPreset::lang},
        [done](const std::string& text) { done(text, !text.empty()); }, [done](const std::string& m) { done(m, false); });
  });
  Step("invite code", [](Done done) {
    // The referrer code is computed from the code just received and comes back as a return value,
    // so one step covers both calls.
    ORQUser::GetInviteCode([done](const std::string& code) { done(code + "  (referrer " + ORQUser::GetInviteReferrerCode(code) + ")", !code.empty()); });
  });
  Step("invite count", [](Done done) { ORQUser::GetInviteCount([done](int32_t n) { done(std::to_string(n), true); }); });
  Step("invite link", [](Done done) {
    // The new link goes straight back into GetReferrer, so the printed line shows which referrer
    // is read from it.
    ORQUser::GetInviteLink([done](const std::string& link) {
      done(link + "  -> referrer \"" + ORQUser::GetReferrer(link) + "\"", !link.empty());
    });
  });
  // Neither call takes a callback, so both stay outside Step and can't add to failures_. The line
  // printed after them is fixed text, padded by hand to the same column as the step lines.
  ORQUser::LogInstallReferrer("utm_source=orq-sample&utm_medium=terminal");
  ORQUser::SendDeepLink("spire://open?campaign=orq-sample");
  out_ << "install referrer           reported; deep link reported once\n";
}

void ModuleTour::AppBugNewsletter() {
  Step("update check", [](Done done) {
    // An available update and "up to date" are both good answers; only the error callback fails
    // the step.
    ORQApp::GetUpdate(
        "en",
        [done](const UpdateInfo& u) {
          done("version " + u.version + (u.forceUpdate ? " (mandatory)" : "") + ": " + u.message + " " + u.link, true);
        },
        [done] { done("up to date", true); }, Fail(done));
  });
  const std::string attachment = plat::DataFolder::PersistentDataPath() + "orq-sample-log.txt";
  // The file has to be written before the bug report names it as an attachment.
  plat::DataFolder::WriteAllText(attachment, "orq-sample: attached log line\n");
  Step("bug report", [attachment](Done done) {
    ORQBug::Log("Sample Player", "the sample attaches one log file", std::vector<std::string>{attachment},
                [done] { done("sent with 1 file", true); }, [done] { done("upload failed", false); });
  });
  // The four steps below share this address and depend on their order: it is subscribed, looked
  // up, unsubscribed and finally deleted.
  const std::string email = "sample.player@example.com";
  Step("newsletter subscribe", [email](Done done) {
    ORQSendy::Subscribe(email, "Sample Player", ORQSendy::CustomFields{{"level", "12"}},
                        [done] { done("subscribed", true); }, Fail(done));
  });
  Step("newsletter status", [email](Done done) {
    ORQSendy::CheckSubscribeStatus(
        email, [done](SendySubscribedStatus s) { done("status " + std::to_string(static_cast<int>(s)), true); },
        Fail(done));
  });
  Step("newsletter unsubscribe", [email](Done done) {
    ORQSendy::UnSubscribe(email, [done] { done("unsubscribed", true); }, Fail(done));
  });
  Step("newsletter delete", [email](Done done) {
    ORQSendy::Delete(email, [done] { done("deleted", true); }, Fail(done));
  });
}

void ModuleTour::Leaderboards() {
  Step("leaderboard post", [](Done done) { ORQLeaderboard::UpdateScore(1234, [done] { done("1234 posted", true); }, Fail(done)); });
  // Builds the success callback for the leaderboard steps; the callback owns its copy of done. The
  // number after "of" is the size of the list received, and at most the first four players of it
  // are printed.
  auto show = [](Done done) {
    return [done](const LeaderboardInfo& info) {
      std::string text = "rank " + std::to_string(info.rank) + " of " + std::to_string(info.leaderboard.size()) + ":";
      for (size_t i = 0; i < info.leaderboard.size() && i < 4; ++i) text += " " + Player(info.leaderboard[i]);
      done(text, true);
    };
  };
  Step("leaderboard global", [&](Done done) { ORQLeaderboard::GetLeaderBoardGlobal(show(done), Fail(done)); });
  Step("leaderboard country", [&](Done done) { ORQLeaderboard::GetLeaderBoardInCountry(show(done), Fail(done)); });

  // Filled by the next step and read by the later ones. The callback shares ownership, so an
  // answer after the time-out still writes to a live string. If no season is found it stays empty,
  // and the post and list steps are skipped.
  auto seasonId = std::make_shared<std::string>();
  Step("seasons active", [seasonId](Done done) {
    ORQLeaderboadSeason::GetActiveEventsData(
        [done, seasonId](const std::vector<ORQLeaderboadSeason::EventData>& events) {
          std::string text = std::to_string(events.size()) + " season(s)";
          // The first entry may be read only when there is one. An empty list still passes the
          // step, as "0 season(s)".
          if (!events.empty()) {
            *seasonId = events[0].id;
            text += ", first \"" + events[0].id + "\" with " + std::to_string(events[0].rewards.size()) + " reward bracket(s)";
          }
          done(text, true);
        },
        Fail(done));
  });
  if (!seasonId->empty()) {
    Step("season post", [seasonId](Done done) {
      ORQLeaderboadSeason::UpdateScore(*seasonId, 88, [done] { done("88 posted", true); }, Fail(done));
    });
    // show can be captured by reference because Step calls this function before it returns; the
    // callback made by show holds no reference to it.
    Step("season list", [&, seasonId](Done done) { ORQLeaderboadSeason::GetLeaderBoard(*seasonId, show(done), Fail(done)); });
  }
  Step("seasons finished", [](Done done) {
    ORQLeaderboadSeason::GetFinishEvents(
        [done](const auto& events) { done(std::to_string(events.size()) + " finished with your score", true); }, Fail(done));
  });
  Step("season claim", [seasonId](Done done) {
    // A granted claim and a plain refusal, status 200 without a message, both pass. Other errors
    // fail the step.
    ORQLeaderboadSeason::ClaimReward(*seasonId, [done] { done("claimed", true); },
                                     RefusalIsAnswer(done, "refused: the season is still running"));
  });
}

void ModuleTour::TimedEvents() {
  // Carries the first active event's id to the later steps, as seasonId does in Leaderboards. The
  // leaderboard and score calls are skipped when it stays empty.
  auto eventId = std::make_shared<std::string>();
  Step("timeline events", [eventId](Done done) {
    ORQEventTimeline::GetActiveEventsData(
        1.5,
        [done, eventId](const std::vector<ORQEventTimeline::EventData>& events) {
          if (!events.empty()) *eventId = events[0].id;
          done(std::to_string(events.size()) + " event(s) for rating 1.5" +
                   (events.empty() ? "" : ", milestones \"" + events[0].milestones + "\""),
               true);
        },
        Fail(done));
  });
  if (!eventId->empty()) {
    Step("timeline leaderboard", [eventId](Done done) {
      ORQEventTimeline::UpdateScoreAndGetLeaderBoard(
          *eventId, 42,
          [done](const std::vector<ORQEventTimeline::UserData>& players) {
            std::string text = std::to_string(players.size()) + " player(s):";
            // Lists the whole answer, each player as name=score, such as "Ann(you)=42".
            for (const auto& p : players) text += " " + p.userName + (p.isSelf ? "(you)" : "") + "=" + std::to_string(p.score);
            done(text, true);
          },
          Fail(done));
    });
    // Rate-limited: the first post of a run waits for the score window.
    const bool allowed = core_.IsAllowSendScore();
    ORQEventTimeline::UpdateScore(*eventId, 43);
    out_ << "timeline score post        " << (allowed ? "sent" : "dropped (score window not open yet)") << "\n";
  }
  Step("timeline finished", [](Done done) {
    ORQEventTimeline::GetFinishEvents([done](const auto& e) { done(std::to_string(e.size()) + " finished", true); }, Fail(done));
  });
  Step("timeline claim", [eventId](Done done) {
    ORQEventTimeline::ClaimReward(*eventId, [done] { done("claimed", true); }, RefusalIsAnswer(done, "refused: still running"));
  });
  // Only the progress leaderboard step needs this id; the list of finished events is requested
  // either way.
  auto progressId = std::make_shared<std::string>();
  Step("progress event", [progressId](Done done) {
    ORQEventProgress::GetEventData("level_5", [done, progressId](const ORQEventProgress::EventData& e) {
      *progressId = e.id;
      done("\"" + e.id + "\" at trigger " + e.triggerPoint, true);
    }, Fail(done));
  });
  if (!progressId->empty()) {
    Step("progress leaderboard", [progressId](Done done) {
      ORQEventProgress::UpdateScoreAndGetLeaderBoard(
          *progressId, 7, [done](const auto& players) { done(std::to_string(players.size()) + " player(s)", true); },
          Fail(done));
    });
  }
  Step("progress finished", [](Done done) {
    ORQEventProgress::GetFinishEvents([done](const auto& e) { done(std::to_string(e.size()) + " finished", true); }, Fail(done));
  });
}

void ModuleTour::MailBox() {
  Step("mail count", [](Done done) { ORQMailBox::GetMailCount([done](int64_t n) { done(std::to_string(n), true); }, Fail(done)); });
  // Keeps the list for the loop and the deletion below. When the list step fails it stays empty,
  // and the loop does nothing.
  auto mails = std::make_shared<std::vector<MailBoxItem>>();
  Step("mail list", [mails](Done done) {
    ORQMailBox::GetMails(
        [done, mails](std::optional<std::vector<MailBoxItem>> list) {
          // No value means that the reply could not be read, which fails the step. An empty list
          // is a valid answer and prints "0 mail(s):".
          if (!list) return done("unreadable list", false);
          *mails = *list;
          std::string text = std::to_string(list->size()) + " mail(s):";
          for (const auto& m : *list) text += " \"" + m.title + "\"";
          done(text, true);
        },
        "en", Fail(done));
  });
  for (const auto& m : *mails) {
    // Each mail takes one step, plus another when its type is Reward or Input. The callbacks hold
    // their own copy of the id. The label shows its first six characters, or the whole id if it is
    // shorter, as substr stops at the end.
    const std::string id = m.id;
    Step("mail read " + id.substr(0, 6), [id](Done done) { ORQMailBox::ReadMail(id, [done] { done("read", true); }, Fail(done)); });
    if (m.type == MailContentType::Reward)
      Step("mail use", [id](Done done) {
        // On a repeated run the reward may have been collected before, so a plain refusal passes
        // the step.
        ORQMailBox::UseMail(id, [done] { done("reward collected", true); }, RefusalIsAnswer(done, "already collected"));
      });
    if (m.type == MailContentType::Input)
      Step("mail input", [id](Done done) {
        ORQMailBox::SubmitInput(id, "Sample & Co", [done] { done("answer sent", true); },
                                RefusalIsAnswer(done, "already answered"));
      });
  }
  Step("mail trigger point", [](Done done) {
    ORQMailBox::ActivatedTriggerPoint("level_10", [done] { done("level_10 reported", true); },
                                      RefusalIsAnswer(done, "no mail for level_10"));
  });
  Step("mail delete", [mails](Done done) {
    // Names at most one mail, the last of the list, and only after the loop above has handled it.
    // Without mails the request still goes out with an empty list, and success reads "0 deleted".
    std::vector<std::string> ids;
    if (!mails->empty()) ids.push_back(mails->back().id);
    // The count is captured by value because ids no longer exists when the answer comes in a later
    // frame.
    ORQMailBox::DeleteMails(ids, [done, n = ids.size()] { done(std::to_string(n) + " deleted", true); }, Fail(done));
  });
}

void ModuleTour::Ads() {
  plat::GameObject::Create("ORQAdsEvents")->AddComponent<ORQAdsEventController>();
  auto* adsObject = plat::GameObject::Create("ORQAds");
  auto* inhouse = adsObject->AddComponent<AdInhouseController>();
  auto* facade = adsObject->AddComponent<CustomAdsController>();
  // Start requests the campaign (logged in already) and downloads its media.
  RunUntil([&] { return plat::Time::frameCount() > 0 && inhouse->downloadsInFlight() == 0 &&
                        (inhouse->GetAdsData(ORQAdsType::Icon) || inhouse->GetAdsData(ORQAdsType::AdFullPortrait)); },
           5);
  // The wait above ignores its result, so it may have ended without a campaign; the step below
  // then fails with "nothing cached". Its test asks for cached data as well as idle downloads,
  // because the download count is also zero before the campaign has arrived.
  std::string cached;
  for (int t = 1; t <= 7; ++t)
    if (inhouse->GetAdsData(static_cast<ORQAdsType>(t))) cached += " " + ToString(static_cast<ORQAdsType>(t));
  // done is called at once here, so Step sees the outcome without running a frame.
  Step("in-house campaign", [cached](Done done) { done(cached.empty() ? "nothing cached" : "cached:" + cached, !cached.empty()); });
  Step("ad source (picture)", [](Done done) {
    ORQAds::GetAdSource(static_cast<int32_t>(FullScreenPictureKind()), [done](AdSourceType s) {
      // Either source passes; the step only shows which one was chosen.
      done(s == AdSourceType::InHouse ? "in-house" : "network", true);
    });
  });
  Step("icon ad", [inhouse](Done done) {
    inhouse->OnShowIconAd([done](const ORQAdsData& ad) { done("shown " + ad.fileName + ", opens " + ad.urlRedirect, true); });
  });
  Step("interstitial (facade)", [this, facade](Done done) {
    // The first callback has nothing to do; the second one reports the step.
    facade->ShowInterstitial([] {}, [done] { done("shown, counted down 5 s, closed", true); });
    // The view appears once the host has answered; then its countdown runs.
    RunUntil([] { return plat::GameObject::FindObjectOfType<ORQInterstitialAds>() != nullptr; }, 3);
    if (auto* view = plat::GameObject::FindObjectOfType<ORQInterstitialAds>()) {
      // Both branches run 5.1 s before the close, just past the 5 s countdown: 2 + 3.1 with a
      // picture, 5.1 without. These frames run inside start, so they don't use up the step's own
      // time limit.
      if (auto shot = renderAds_) {
        runner_.RunSeconds(2);  // mid-countdown
        AdScreenshot::Save(*shot, out_);
        runner_.RunSeconds(3.1);
      } else {
        runner_.RunSeconds(5.1);
      }
      view->OnClickClose();
    } else {
      // Without this report the step would wait out its limit and print "no answer" instead of the
      // cause.
      done("no interstitial available", false);
    }
  });
  Step("rewarded video", [this, inhouse](Done done) {
    // Set by the reward callback and read by the other one, so the step passes only if the reward
    // came before the close. It is shared because both callbacks may outlive this function.
    auto rewarded = std::make_shared<bool>(false);
    inhouse->ShowVideoAds([rewarded] { *rewarded = true; }, [done, rewarded] {
      done(*rewarded ? "reward earned after 15 s, closed" : "closed without reward", *rewarded);
    });
    // The view is looked up right after the call, with no frames in between, unlike the
    // interstitial, which has to wait for an answer first.
    if (auto* view = plat::GameObject::FindObjectOfType<ORQVideoAds>()) {
      // Runs just past the 15 s that the reward takes. Closing before the reward would end the
      // step as "closed without reward".
      runner_.RunSeconds(15.1);
      // After the reward: the close and install buttons are up.
      if (auto shot = renderAds_) AdScreenshot::Save(AdScreenshot::WithSuffix(*shot, "-video"), out_);
      view->OnClickClose();
    } else {
      done("no video cached", false);
    }
  });
}
