/*
 * Keeps ad campaigns, their items, media files, per-type sources and a log of player interactions
 * in SQLite tables. Each public method takes the database lock for its whole duration, and
 * PickLocked does the campaign choice for callers that already hold it. Pick and Source share that
 * choice, so the source reported for a type without a configured row agrees with what Pick would
 * return. The lock is declared before the statements, so they are destroyed before it is released.
 */
#include "server/AdsStore.h"

#include "server/Db.h"
#include "server/Ticks.h"

namespace orq_server {

AdsStore::AdsStore(Db& db) : db_(db) {
  auto lock = db_.Lock();
  db_.Exec(
      "CREATE TABLE IF NOT EXISTS ad_campaigns ("
      " id TEXT PRIMARY KEY, pkn_id TEXT NOT NULL, priority INTEGER NOT NULL, active INTEGER NOT NULL)");
  db_.Exec(
      "CREATE TABLE IF NOT EXISTS ad_items ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " campaign_id TEXT NOT NULL REFERENCES ad_campaigns (id) ON DELETE CASCADE,"
      " type INTEGER NOT NULL, url TEXT NOT NULL, name TEXT NOT NULL, install_link TEXT NOT NULL)");
  db_.Exec("CREATE TABLE IF NOT EXISTS ad_media (name TEXT PRIMARY KEY, content_type TEXT NOT NULL, bytes BLOB NOT NULL)");
  db_.Exec("CREATE TABLE IF NOT EXISTS ad_sources (type INTEGER PRIMARY KEY, source INTEGER NOT NULL)");
  // campaign_id has no foreign key here, unlike in ad_items, so replacing a campaign leaves its
  // recorded interactions in place.
  db_.Exec(
      "CREATE TABLE IF NOT EXISTS ad_interactions ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, campaign_id TEXT NOT NULL,"
      " act INTEGER NOT NULL, type INTEGER NOT NULL, ticks INTEGER NOT NULL)");
}

// Replaces a campaign and its items as one unit. If a statement throws, the rollback brings back
// the previous campaign with its old items.
void AdsStore::PutCampaign(const Campaign& c) {
  auto lock = db_.Lock();
  db_.Transaction([&] {
    db_.Prepare("DELETE FROM ad_items WHERE campaign_id = ?1").Bind(1, c.id).Run();
    db_.Prepare("INSERT OR REPLACE INTO ad_campaigns (id, pkn_id, priority, active) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, c.id)
        .Bind(2, c.pknId)
        .Bind(3, std::int64_t{c.priority})
        .Bind(4, std::int64_t{c.active ? 1 : 0})
        .Run();
    // Prepared once and reused for the items. They get rising ids in the order of c.ads, which is
    // the order PickLocked reads them back in.
    auto add = db_.Prepare(
        "INSERT INTO ad_items (campaign_id, type, url, name, install_link) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const auto& item : c.ads) {
      add.Bind(1, c.id).Bind(2, std::int64_t{item.type}).Bind(3, item.url).Bind(4, item.name).Bind(5, item.installLink);
      add.Run();
      // SQLite does not accept new bindings on a statement that has run until it is reset, so the
      // next item depends on this.
      add.Reset();
    }
  });
}

void AdsStore::PutMedia(const std::string& name, const std::string& contentType, const std::string& bytes) {
  auto lock = db_.Lock();
  db_.Prepare("INSERT OR REPLACE INTO ad_media (name, content_type, bytes) VALUES (?1, ?2, ?3)")
      .Bind(1, name)
      .Bind(2, contentType)
      .BindBlob(3, bytes)
      .Run();
}

void AdsStore::SetSource(int type, int source) {
  auto lock = db_.Lock();
  db_.Prepare("INSERT OR REPLACE INTO ad_sources (type, source) VALUES (?1, ?2)")
      .Bind(1, std::int64_t{type})
      .Bind(2, std::int64_t{source})
      .Run();
}

std::optional<AdsStore::Campaign> AdsStore::Pick(int type) {
  auto lock = db_.Lock();
  return PickLocked(type);
}

// The caller must hold the lock. Type 0 means no filter, so a campaign without items can then be
// chosen and comes back with empty ads; with another type the campaign needs at least one such
// item. Highest priority wins and ties go to the smaller id: of "b" at 5, "a" at 5 and "c" at 3,
// "a" is picked.
std::optional<AdsStore::Campaign> AdsStore::PickLocked(int type) {
  auto campaigns = db_.Prepare(
      "SELECT id, pkn_id, priority FROM ad_campaigns c WHERE active = 1 AND (?1 = 0 OR EXISTS"
      " (SELECT 1 FROM ad_items i WHERE i.campaign_id = c.id AND i.type = ?1)) ORDER BY priority DESC, id LIMIT 1");
  campaigns.Bind(1, std::int64_t{type});
  if (!campaigns.Step()) return std::nullopt;
  Campaign c;
  c.id = campaigns.ColumnText(0);
  c.pknId = campaigns.ColumnText(1);
  c.priority = static_cast<int>(campaigns.ColumnInt64(2));
  // Only the items of the requested type are returned, even when the campaign has others.
  auto items = db_.Prepare(
      "SELECT type, url, name, install_link FROM ad_items WHERE campaign_id = ?1 AND (?2 = 0 OR type = ?2) ORDER BY id");
  items.Bind(1, c.id).Bind(2, std::int64_t{type});
  while (items.Step()) {
    c.ads.push_back({static_cast<int>(items.ColumnInt64(0)), items.ColumnText(1), items.ColumnText(2),
                     items.ColumnText(3)});
  }
  return c;
}

std::optional<AdsStore::Media> AdsStore::MediaNamed(const std::string& name) {
  auto lock = db_.Lock();
  auto find = db_.Prepare("SELECT content_type, bytes FROM ad_media WHERE name = ?1");
  find.Bind(1, name);
  if (!find.Step()) return std::nullopt;
  return Media{find.ColumnText(0), find.ColumnBlob(1)};
}

int AdsStore::Source(int type) {
  auto lock = db_.Lock();
  auto configured = db_.Prepare("SELECT source FROM ad_sources WHERE type = ?1");
  configured.Bind(1, std::int64_t{type});
  if (configured.Step()) return static_cast<int>(configured.ColumnInt64(0));
  // Without a configured row the answer is 0 when an active campaign can serve the type and 1 when
  // none can. This must be PickLocked: Pick would lock the same non-recursive mutex again.
  return PickLocked(type) ? 0 : 1;
}

// Returns false and stores nothing for an unknown campaign id. An inactive campaign still counts
// as known.
bool AdsStore::Record(const std::string& userId, const std::string& campaignId, int act, int type) {
  auto lock = db_.Lock();
  auto known = db_.Prepare("SELECT 1 FROM ad_campaigns WHERE id = ?1");
  known.Bind(1, campaignId);
  if (!known.Step()) return false;
  db_.Prepare("INSERT INTO ad_interactions (user_id, campaign_id, act, type, ticks) VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, userId)
      .Bind(2, campaignId)
      .Bind(3, std::int64_t{act})
      .Bind(4, std::int64_t{type})
      .Bind(5, Ticks::Now())
      .Run();
  return true;
}

std::vector<AdsStore::Interaction> AdsStore::Interactions() {
  auto lock = db_.Lock();
  auto list = db_.Prepare("SELECT user_id, campaign_id, act, type FROM ad_interactions ORDER BY id");
  std::vector<Interaction> out;
  while (list.Step()) {
    out.push_back({list.ColumnText(0), list.ColumnText(1), static_cast<int>(list.ColumnInt64(2)),
                   static_cast<int>(list.ColumnInt64(3))});
  }
  return out;
}

}  // namespace orq_server
