#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/db/StatementImpl.h"

namespace orq_server {

// One open connection of a database engine; Db keeps them in its pool.
class DbLink {
 public:
  virtual ~DbLink() = default;

  virtual std::unique_ptr<StatementImpl> Prepare(std::string_view sql) = 0;
  // Fixed schema or transaction text only; never request data.
  virtual void Exec(std::string_view sql) = 0;
  // Many rows at once into `table` (`columns` comma-separated, `values` row
  // after row, as text the engine converts): multi-row INSERTs here, COPY on
  // PostgreSQL. For loading large data sets, not for request data paths.
  virtual void Append(std::string_view table, std::string_view columns, int columnCount,
                      const std::vector<std::string>& values);
  // False once the connection is lost; the pool then opens a new one.
  virtual bool Healthy() const = 0;
};

}  // namespace orq_server
