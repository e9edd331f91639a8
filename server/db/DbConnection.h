#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/db/DbError.h"
#include "server/db/DbLink.h"
#include "server/db/Statement.h"

namespace orq_server {

class Db;

// A connection taken from the Db's pool for one store operation (several
// statements or a transaction); given back when it goes out of scope.
class DbConnection {
 public:
  DbConnection(Db& db, std::unique_ptr<DbLink> link, const char* beginSql);
  ~DbConnection();
  DbConnection(DbConnection&& other) noexcept = default;
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;
  DbConnection& operator=(DbConnection&&) = delete;

  Statement Prepare(std::string_view sql) { return Statement(link_->Prepare(sql)); }
  // Fixed schema or transaction text only; never request data.
  void Exec(std::string_view sql) { link_->Exec(sql); }
  // See DbLink::Append.
  void Append(std::string_view table, std::string_view columns, int columnCount,
              const std::vector<std::string>& values) {
    link_->Append(table, columns, columnCount, values);
  }

  // BEGIN ... COMMIT, rolled back when `body` throws. A conflict with a
  // concurrent transaction (another worker or process) runs `body` again, so
  // it must set all of its results on every run.
  template <class F>
  void Transaction(F&& body) {
    for (int attempt = 1;; ++attempt) {
      Exec(beginSql_);
      try {
        body();
        Exec("COMMIT");
        return;
      } catch (const DbError& e) {
        Rollback();
        if (!e.retryable() || attempt == kAttempts) throw;
      } catch (...) {
        Rollback();
        throw;
      }
    }
  }

 private:
  static constexpr int kAttempts = 5;
  void Rollback() noexcept;

  Db* db_;
  std::unique_ptr<DbLink> link_;
  const char* beginSql_;
};

}  // namespace orq_server
