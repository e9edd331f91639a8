#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace orq_server
