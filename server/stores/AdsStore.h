#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orq_server {

class Db;
class DbConnection;

// In-house ad campaigns, their media files, the per-kind ad source and the
// show / click reports.
class AdsStore {
 public:
  struct Item {
    int type = 0;  // 1..7
    std::string url;  // absolute, or a path on this server ("/api/ads/media/x.png")
    std::string name;
    std::string installLink;
  };
  struct Campaign {
    std::string id;
    std::string pknId;
    int priority = 0;
    bool active = true;
    std::vector<Item> ads;
  };
  struct Media {
    std::string contentType;
    std::string bytes;
  };
  struct Interaction {
    std::string userId, campaignId;
    int act = 0, type = 0;
  };

  explicit AdsStore(Db& db);

  void PutCampaign(const Campaign& c);  // replaces its ads
  void PutMedia(const std::string& name, const std::string& contentType, const std::string& bytes);
  void SetSource(int type, int source);
  // The active campaign of highest priority (only its ads of `type` when type > 0,
  // skipping campaigns without one).
  std::optional<Campaign> Pick(int type);
  std::optional<Media> MediaNamed(const std::string& name);
  // The configured source; otherwise 0 (in-house) when a campaign has that kind, else 1.
  int Source(int type);
  bool Record(const std::string& userId, const std::string& campaignId, int act, int type);
  std::vector<Interaction> Interactions();

 private:
  std::optional<Campaign> PickLocked(DbConnection& sql, int type);

  Db& db_;
};

}  // namespace orq_server
