/*
 * Keeps the console's audit trail in a database table that this class only adds to and reads. The
 * constructor creates the table if needed, Record inserts one row stamped with the current time,
 * and Latest reads rows back from the highest id down. Both take a connection from Db for the
 * length of the call.
 */
#include "server/console/ConsoleAudit.h"

#include "server/db/Db.h"
#include "server/Ticks.h"

namespace orq_server {

ConsoleAudit::ConsoleAudit(Db& db) : db_(db) {
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS console_audit ("
      " audit_id " + db_.IdColumn() + ","
      " at_ticks BIGINT NOT NULL,"
      " operator_name TEXT NOT NULL,"
      " address TEXT NOT NULL,"
      " action TEXT NOT NULL,"
      " detail TEXT NOT NULL)"});
}

void ConsoleAudit::Record(const std::string& operatorName, const std::string& address,
                          const std::string& action, const std::string& detail) {
  const std::int64_t now = Ticks::Now();
  auto sql = db_.Connect();
  // The id is left out so that the database assigns it.
  sql.Prepare(
         "INSERT INTO console_audit (at_ticks, operator_name, address, action, detail)"
         " VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, now)
      .Bind(2, operatorName)
      .Bind(3, address)
      .Bind(4, action)
      .Bind(5, detail)
      .Run();
}

std::vector<ConsoleAudit::Entry> ConsoleAudit::Latest(int limit) const {
  auto sql = db_.Connect();
  auto st = sql.Prepare(
      "SELECT audit_id, at_ticks, operator_name, address, action, detail FROM console_audit"
      " ORDER BY audit_id DESC LIMIT ?1");
  st.Bind(1, static_cast<std::int64_t>(limit));
  std::vector<Entry> out;
  while (st.Step()) {
    // The columns fill Entry by position, so the SELECT list and the struct's fields must keep the
    // same order.
    out.push_back({st.ColumnInt64(0), st.ColumnInt64(1), st.ColumnText(2), st.ColumnText(3), st.ColumnText(4),
                   st.ColumnText(5)});
  }
  return out;
}

}  // namespace orq_server
