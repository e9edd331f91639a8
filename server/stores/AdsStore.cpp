/*
 * Keeps ad campaigns with their items, media files, a source setting per ad type and a log of
 * interactions in the database. Each public method opens its own connection, and PickLocked works
 * on one it is given, so Pick and Source share the same selection. Campaigns, media and sources
 * are written as upserts, so loading the same data again replaces rows instead of adding
 * duplicates.
 */
#include "server/stores/AdsStore.h"

#include "server/db/Db.h"
#include "server/Ticks.h"

namespace orq_server {

AdsStore::AdsStore(Db& db) : db_(db) {
  // IF NOT EXISTS lets this run at every start. ad_campaigns comes before ad_items, which refers
  // to it. ad_interactions has no such reference, so its rows don't depend on the campaign still
  // being there.
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS ad_campaigns ("
      " id TEXT PRIMARY KEY, pkn_id TEXT NOT NULL, priority BIGINT NOT NULL, active BIGINT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS ad_items ("
      " id " + db_.IdColumn() + ","
      " campaign_id TEXT NOT NULL REFERENCES ad_campaigns (id) ON DELETE CASCADE,"
      " type BIGINT NOT NULL, url TEXT NOT NULL, name TEXT NOT NULL, install_link TEXT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS ad_media (name TEXT PRIMARY KEY, content_type TEXT NOT NULL, bytes " + db_.BlobType() + " NOT NULL)",
      "CREATE TABLE IF NOT EXISTS ad_sources (type BIGINT PRIMARY KEY, source BIGINT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS ad_interactions ("
      " id " + db_.IdColumn() + ", user_id TEXT NOT NULL, campaign_id TEXT NOT NULL,"
      " act BIGINT NOT NULL, type BIGINT NOT NULL, ticks BIGINT NOT NULL)"});
}

// Replaces the campaign and its whole item list in one transaction, so a failure halfway can't
// leave the new row with the old or a partial list.
void AdsStore::PutCampaign(const Campaign& c) {
  auto sql = db_.Connect();
  sql.Transaction([&] {
    // The campaign row first: its lock keeps a concurrent writer of the same
    // campaign (another process loading the same seed) from doubling the items.
    sql.Prepare(
           "INSERT INTO ad_campaigns (id, pkn_id, priority, active) VALUES (?1, ?2, ?3, ?4)"
           " ON CONFLICT (id) DO UPDATE SET pkn_id = ?2, priority = ?3, active = ?4")
        .Bind(1, c.id)
        .Bind(2, c.pknId)
        .Bind(3, std::int64_t{c.priority})
        .Bind(4, std::int64_t{c.active ? 1 : 0})
        .Run();
    // Old items go first, because items have no natural key to update by. An empty ads list
    // therefore leaves the campaign without items.
    sql.Prepare("DELETE FROM ad_items WHERE campaign_id = ?1").Bind(1, c.id).Run();
    // Prepared once and reused for each item.
    auto add = sql.Prepare(
        "INSERT INTO ad_items (campaign_id, type, url, name, install_link) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const auto& item : c.ads) {
      add.Bind(1, c.id).Bind(2, std::int64_t{item.type}).Bind(3, item.url).Bind(4, item.name).Bind(5, item.installLink);
      add.Run();
      // Makes the statement ready for the next item's values and run.
      add.Reset();
    }
  });
}

// The name is the key, so a second upload under it overwrites both content type and bytes.
void AdsStore::PutMedia(const std::string& name, const std::string& contentType, const std::string& bytes) {
  auto sql = db_.Connect();
  sql.Prepare(
                  "INSERT INTO ad_media (name, content_type, bytes) VALUES (?1, ?2, ?3)"
                  " ON CONFLICT (name) DO UPDATE SET content_type = ?2, bytes = ?3")
      .Bind(1, name)
      .Bind(2, contentType)
      .BindBlob(3, bytes)
      .Run();
}

// One row per type. Once set, it overrides the choice that Source would otherwise derive from the
// campaigns.
void AdsStore::SetSource(int type, int source) {
  auto sql = db_.Connect();
  sql.Prepare("INSERT INTO ad_sources (type, source) VALUES (?1, ?2) ON CONFLICT (type) DO UPDATE SET source = ?2")
      .Bind(1, std::int64_t{type})
      .Bind(2, std::int64_t{source})
      .Run();
}

std::optional<AdsStore::Campaign> AdsStore::Pick(int type) {
  auto sql = db_.Connect();
  return PickLocked(sql, type);
}

// Takes an open connection so that Source can run the selection on the one it already holds.
std::optional<AdsStore::Campaign> AdsStore::PickLocked(DbConnection& sql, int type) {
  // Type 0 means any type, and then even a campaign without items can be picked. Otherwise the
  // campaign needs at least one item of that type. The highest priority wins, and the id settles
  // ties, so the choice is repeatable.
  auto campaigns = sql.Prepare(
      "SELECT id, pkn_id, priority FROM ad_campaigns c WHERE active = 1 AND (?1 = 0 OR EXISTS"
      " (SELECT 1 FROM ad_items i WHERE i.campaign_id = c.id AND i.type = ?1)) ORDER BY priority DESC, id LIMIT 1");
  campaigns.Bind(1, std::int64_t{type});
  if (!campaigns.Step()) return std::nullopt;
  Campaign c;
  c.id = campaigns.ColumnText(0);
  c.pknId = campaigns.ColumnText(1);
  c.priority = static_cast<int>(campaigns.ColumnInt64(2));
  // Applies the same type rule to the items: for type 2, a campaign with items of types 1 and 2
  // returns only those of type 2.
  auto items = sql.Prepare(
      "SELECT type, url, name, install_link FROM ad_items WHERE campaign_id = ?1 AND (?2 = 0 OR type = ?2) ORDER BY id");
  items.Bind(1, c.id).Bind(2, std::int64_t{type});
  while (items.Step()) {
    c.ads.push_back({static_cast<int>(items.ColumnInt64(0)), items.ColumnText(1), items.ColumnText(2),
                     items.ColumnText(3)});
  }
  return c;
}

std::optional<AdsStore::Media> AdsStore::MediaNamed(const std::string& name) {
  auto sql = db_.Connect();
  auto find = sql.Prepare("SELECT content_type, bytes FROM ad_media WHERE name = ?1");
  find.Bind(1, name);
  // An unknown name gives an empty optional, which differs from media stored with no bytes.
  if (!find.Step()) return std::nullopt;
  return Media{find.ColumnText(0), find.ColumnBlob(1)};
}

int AdsStore::Source(int type) {
  auto sql = db_.Connect();
  auto configured = sql.Prepare("SELECT source FROM ad_sources WHERE type = ?1");
  configured.Bind(1, std::int64_t{type});
  if (configured.Step()) return static_cast<int>(configured.ColumnInt64(0));
  // Without a setting the answer depends on the campaigns: 0 when an active one fits this type, 1
  // when none does.
  return PickLocked(sql, type) ? 0 : 1;
}

bool AdsStore::Record(const std::string& userId, const std::string& campaignId, int act, int type) {
  auto sql = db_.Connect();
  auto known = sql.Prepare("SELECT 1 FROM ad_campaigns WHERE id = ?1");
  known.Bind(1, campaignId);
  // An unknown campaign is refused and nothing is logged. The query ignores the active flag, so
  // interactions with a campaign that has since been switched off still count.
  if (!known.Step()) return false;
  sql.Prepare("INSERT INTO ad_interactions (user_id, campaign_id, act, type, ticks) VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, userId)
      .Bind(2, campaignId)
      .Bind(3, std::int64_t{act})
      .Bind(4, std::int64_t{type})
      .Bind(5, Ticks::Now())
      .Run();
  return true;
}

std::vector<AdsStore::Interaction> AdsStore::Interactions() {
  auto sql = db_.Connect();
  // Ordered by the ids the database assigned; the stored ticks are not part of the result.
  auto list = sql.Prepare("SELECT user_id, campaign_id, act, type FROM ad_interactions ORDER BY id");
  std::vector<Interaction> out;
  while (list.Step()) {
    out.push_back({list.ColumnText(0), list.ColumnText(1), static_cast<int>(list.ColumnInt64(2)),
                   static_cast<int>(list.ColumnInt64(3))});
  }
  return out;
}

}  // namespace orq_server
