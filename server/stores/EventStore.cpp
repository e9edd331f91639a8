/*
 * Stores analytics events in batches and rebuilds them in their original order. AddBatch writes
 * the batch row, then its events, then their parameters, in one transaction, because each level
 * needs ids generated by the level above. The positions saved along the way are what All sorts by.
 * An observer, if set, is called at the end of that transaction on the same connection, so it can
 * work with the rows just written.
 */
#include "server/stores/EventStore.h"

#include <algorithm>
#include <string>

#include "server/db/Db.h"
#include "server/Ticks.h"

namespace orq_server {
namespace {

// Groups hold 1 to 16 rows, so each table needs at most 16 statement texts, and one statement
// binds at most 64 values (16 parameter rows of 4).
constexpr std::size_t kRowsPerInsert = 16;

// "HEAD VALUES (?1, ?2), (?3, ?4)" for `rows` rows of `columns` values.
std::string RowsInsert(const char* head, int columns, std::size_t rows) {
  std::string sql = std::string(head) + " VALUES ";
  int n = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    sql += r ? ", (" : "(";
    // The counter runs on across rows, so column c of row r is ?(r * columns + c + 1), the
    // numbering AddBatch binds by.
    for (int c = 0; c < columns; ++c) sql += (c ? ", ?" : "?") + std::to_string(++n);
    sql += ')';
  }
  return sql;
}

}  // namespace

EventStore::EventStore(Db& db) : db_(db) {
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS event_batches ("
      " batch_id " + db_.IdColumn() + ","
      " user_id TEXT NOT NULL,"
      " device_id TEXT NOT NULL,"
      " received_ticks BIGINT NOT NULL,"
      " event_count BIGINT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS events ("
      " event_id " + db_.IdColumn() + ","
      " batch_id BIGINT NOT NULL REFERENCES event_batches (batch_id) ON DELETE CASCADE,"
      " position BIGINT NOT NULL,"
      " event_name TEXT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS event_parameters ("
      " event_id BIGINT NOT NULL REFERENCES events (event_id) ON DELETE CASCADE,"
      " position BIGINT NOT NULL,"
      " name TEXT NOT NULL,"
      " value TEXT NOT NULL,"
      " PRIMARY KEY (event_id, position))",
      "CREATE INDEX IF NOT EXISTS events_by_batch ON events (batch_id, position)"});
}

// An empty list still stores a batch row with a count of 0 and still reaches the observer, but All
// shows nothing for it.
std::int64_t EventStore::AddBatch(const Session& session, const std::vector<EventRecord>& events) {
  const std::int64_t now = Ticks::Now();
  auto sql = db_.Connect();
  std::int64_t batchId = 0;
  sql.Transaction([&] {
    auto batch = sql.Prepare(
        "INSERT INTO event_batches (user_id, device_id, received_ticks, event_count)"
        " VALUES (?1, ?2, ?3, ?4) RETURNING batch_id");
    batch.Bind(1, session.userId)
        .Bind(2, session.deviceId)
        .Bind(3, now)
        .Bind(4, static_cast<std::int64_t>(events.size()));
    batch.Step();
    batchId = batch.ColumnInt64(0);
    batch.Run();

    // Rows go in groups: one round trip per group instead of per row (what a
    // database on another machine costs), with few distinct statement texts.
    std::vector<std::int64_t> eventIds(events.size());
    for (std::size_t first = 0; first < events.size(); first += kRowsPerInsert) {
      const std::size_t rows = std::min(kRowsPerInsert, events.size() - first);
      // The position is returned with the id because RETURNING promises no row order; it serves as
      // the index into eventIds.
      auto insert = sql.Prepare(RowsInsert("INSERT INTO events (batch_id, position, event_name)", 3, rows) +
                                " RETURNING event_id, position");
      for (std::size_t i = first; i < first + rows; ++i) {
        // Each row takes three values, so the third event of a group (i - first = 2) binds ?7, ?8
        // and ?9.
        const int at = static_cast<int>(i - first) * 3;
        insert.Bind(at + 1, batchId).Bind(at + 2, static_cast<std::int64_t>(i)).Bind(at + 3, events[i].eventName);
      }
      while (insert.Step()) eventIds.at(static_cast<std::size_t>(insert.ColumnInt64(1))) = insert.ColumnInt64(0);
    }

    // Parameters of all events are flattened into one list so that a group can span events: 20
    // events with one parameter each take two inserts, of 16 and 4 rows. The pointer refers into
    // events, which must stay unchanged until the inserts are done.
    struct Parameter {
      std::int64_t eventId;
      std::size_t position;
      const std::pair<std::string, std::string>* value;
    };
    std::vector<Parameter> params;
    for (std::size_t i = 0; i < events.size(); ++i) {
      for (std::size_t p = 0; p < events[i].parameters.size(); ++p)
        params.push_back({eventIds[i], p, &events[i].parameters[p]});
    }
    for (std::size_t first = 0; first < params.size(); first += kRowsPerInsert) {
      const std::size_t rows = std::min(kRowsPerInsert, params.size() - first);
      auto insert = sql.Prepare(RowsInsert("INSERT INTO event_parameters (event_id, position, name, value)", 4, rows));
      for (std::size_t i = first; i < first + rows; ++i) {
        const int at = static_cast<int>(i - first) * 4;
        insert.Bind(at + 1, params[i].eventId)
            .Bind(at + 2, static_cast<std::int64_t>(params[i].position))
            .Bind(at + 3, params[i].value->first)
            .Bind(at + 4, params[i].value->second);
      }
      insert.Run();
    }
    if (observer_) observer_(sql, session, now, events);
  });
  return batchId;
}

std::vector<StoredEvent> EventStore::All() const {
  auto sql = db_.Connect();
  std::vector<StoredEvent> out;
  // The LEFT JOIN keeps events without parameters: such an event gives one row with a null name,
  // one with three parameters gives three rows.
  auto st = sql.Prepare(
      "SELECT e.event_id, e.batch_id, e.position, e.event_name, b.user_id, b.device_id,"
      " b.received_ticks, p.name, p.value"
      " FROM events e JOIN event_batches b ON b.batch_id = e.batch_id"
      " LEFT JOIN event_parameters p ON p.event_id = e.event_id"
      " ORDER BY e.batch_id, e.position, p.position");
  std::int64_t lastEventId = -1;
  while (st.Step()) {
    const std::int64_t eventId = st.ColumnInt64(0);
    // The sort keeps the rows of an event together, so a new event_id means a new entry and later
    // rows only add parameters to it.
    if (eventId != lastEventId) {
      lastEventId = eventId;
      StoredEvent e;
      e.batchId = st.ColumnInt64(1);
      e.position = static_cast<int>(st.ColumnInt64(2));
      e.event.eventName = st.ColumnText(3);
      e.userId = st.ColumnText(4);
      e.deviceId = st.ColumnText(5);
      e.receivedTicks = st.ColumnInt64(6);
      out.push_back(std::move(e));
    }
    if (!st.ColumnIsNull(7)) out.back().event.parameters.emplace_back(st.ColumnText(7), st.ColumnText(8));
  }
  return out;
}

void EventStore::Clear() {
  auto sql = db_.Connect();
  // Events and parameters go with their batch through ON DELETE CASCADE, which needs foreign keys
  // to be enforced on this connection.
  sql.Exec("DELETE FROM event_batches");
}

}  // namespace orq_server
