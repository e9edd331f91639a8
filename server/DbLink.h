#pragma once

#include <memory>
#include <string_view>

#include "server/StatementImpl.h"

namespace orq_server {

// One open connection of a database engine; Db keeps them in its pool.
class DbLink {
 public:
  virtual ~DbLink() = default;

  virtual std::unique_ptr<StatementImpl> Prepare(std::string_view sql) = 0;
  // Fixed schema or transaction text only; never request data.
  virtual void Exec(std::string_view sql) = 0;
  // False once the connection is lost; the pool then opens a new one.
  virtual bool Healthy() const = 0;
};

}  // namespace orq_server
