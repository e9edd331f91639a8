#include "server/db/DbConnection.h"

#include "server/db/Db.h"

namespace orq_server {

DbConnection::DbConnection(Db& db, std::unique_ptr<DbLink> link, const char* beginSql)
    : db_(&db), link_(std::move(link)), beginSql_(beginSql) {}

DbConnection::~DbConnection() {
  if (link_) db_->Release(std::move(link_));
}

void DbConnection::Rollback() noexcept {
  try {
    Exec("ROLLBACK");
  } catch (const DbError&) {
    // A lost connection rolls back by itself; the pool drops it.
  }
}

}  // namespace orq_server
