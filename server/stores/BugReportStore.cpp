/*
 * Writes a bug report with its files in one transaction and reads everything back, joined in
 * memory. Add inserts the report first because each file row refers to its id; All reads the two
 * tables in separate passes and links them by that id.
 */
#include "server/stores/BugReportStore.h"

#include <map>

#include "server/db/Db.h"
#include "server/Ticks.h"

namespace orq_server {

BugReportStore::BugReportStore(Db& db) : db_(db) {
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS bug_reports ("
      " id " + db_.IdColumn() + ", user_id TEXT NOT NULL, name TEXT NOT NULL,"
      " content TEXT NOT NULL, ticks BIGINT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS bug_files ("
      " id " + db_.IdColumn() + ","
      " report_id BIGINT NOT NULL REFERENCES bug_reports (id) ON DELETE CASCADE,"
      " file_name TEXT NOT NULL, content_type TEXT NOT NULL, bytes " + db_.BlobType() + " NOT NULL)"});
}

std::int64_t BugReportStore::Add(const std::string& userId, const std::string& name, const std::string& content,
                                 const std::vector<File>& files) {
  const std::int64_t now = Ticks::Now();
  auto sql = db_.Connect();
  std::int64_t id = 0;
  sql.Transaction([&] {
    auto report =
        sql.Prepare("INSERT INTO bug_reports (user_id, name, content, ticks) VALUES (?1, ?2, ?3, ?4) RETURNING id");
    report.Bind(1, userId).Bind(2, name).Bind(3, content).Bind(4, now);
    // Step reaches the row produced by RETURNING, whose generated id the file rows need.
    report.Step();
    id = report.ColumnInt64(0);
    report.Run();
    auto add = sql.Prepare(
        "INSERT INTO bug_files (report_id, file_name, content_type, bytes) VALUES (?1, ?2, ?3, ?4)");
    for (const auto& f : files) {
      add.Bind(1, id).Bind(2, f.fileName).Bind(3, f.contentType).BindBlob(4, f.bytes);
      add.Run();
      // One prepared statement serves all the files, so it is reset before the next values are
      // bound.
      add.Reset();
    }
  });
  return id;
}

std::vector<BugReportStore::Report> BugReportStore::All() {
  auto sql = db_.Connect();
  std::vector<Report> out;
  // Maps a report id to its index in out; an index stays valid while the vector grows, a pointer
  // might not.
  std::map<std::int64_t, std::size_t> index;
  auto reports = sql.Prepare("SELECT id, user_id, name, content FROM bug_reports ORDER BY id");
  while (reports.Step()) {
    index[reports.ColumnInt64(0)] = out.size();
    out.push_back({reports.ColumnInt64(0), reports.ColumnText(1), reports.ColumnText(2), reports.ColumnText(3), {}});
  }
  auto files = sql.Prepare("SELECT report_id, file_name, content_type, bytes FROM bug_files ORDER BY id");
  while (files.Step()) {
    auto it = index.find(files.ColumnInt64(0));
    // A file whose report the first query did not return, such as one added between the two
    // queries, is left out.
    if (it == index.end()) continue;
    out[it->second].files.push_back({files.ColumnText(1), files.ColumnText(2), files.ColumnBlob(3)});
  }
  return out;
}

}  // namespace orq_server
