#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace orq_server {

class AdsStore;
class AppUpdateStore;
class CompetitionStore;
class MailStore;
class SendyStore;
class UserProfileStore;

// Development data from a JSON object (every section optional):
//   "updates":  [{"appId","os","version","forceUpdate","message" (text or {"en":..}),"link"}]
//   "seasons", "timelineEvents", "progressEvents":
//               [{"id","appId","scoreType","triggerPoint","eventType","endInSeconds" | "endTime",
//                 "endClaimInSeconds" | "endClaimTime","milestones","rewards":[{"topRange","reward"}],
//                 "minRating","maxRating","scores":{"<userId>": n}}]
//   "leaderboard": {"appId": "...", "scores": {"<userId>": n}}
//   "players":  [{"userId","name","avatar","countryCode","country"}]   (properties of other players)
//   "mails":    [{"id","appId","triggerPoint","type","title","body","reward","rewardType","link",
//                 "metaData","lifetimeSeconds"}]   (title/body: text or {"en":..,"vi":..})
//   "campaigns":[{"id","pknId","priority","active","ads":[{"type","url","name","installLink"}]}]
//   "media":    [{"name","contentType","file" (relative to baseDir) | "text"}]
//   "adSources":[{"type","source"}]
//   "newsletter":[{"appId","email","status"}]
// Relative times count from the moment of loading.
class SeedLoader {
 public:
  struct Stores {
    AppUpdateStore& updates;
    CompetitionStore& competitions;
    UserProfileStore& profiles;
    MailStore& mails;
    AdsStore& ads;
    SendyStore& sendy;
  };

  // Throws std::runtime_error naming the section on bad data.
  static void Apply(const nlohmann::json& seed, const std::string& baseDir, Stores stores);
};

}  // namespace orq_server
