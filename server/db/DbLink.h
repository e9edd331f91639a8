#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orq_server {

// What a database engine provides behind Statement (see Statement.h for the meaning of each call).
class StatementImpl {
 public:
  virtual ~StatementImpl() = default;

  virtual void Bind(int index, std::string_view text) = 0;
  virtual void Bind(int index, std::int64_t value) = 0;
  virtual void BindDouble(int index, double value) = 0;
  virtual void BindNull(int index) = 0;
  virtual void BindBlob(int index, std::string_view bytes) = 0;

  virtual bool Step() = 0;
  virtual void Reset() = 0;
  virtual std::int64_t Changes() const = 0;

  virtual std::string ColumnText(int column) const = 0;
  virtual std::int64_t ColumnInt64(int column) const = 0;
  virtual double ColumnDouble(int column) const = 0;
  virtual std::string ColumnBlob(int column) const = 0;
  virtual bool ColumnIsNull(int column) const = 0;
};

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
