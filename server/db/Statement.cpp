/*
 * Forwards each call to the engine's StatementImpl, so callers use one class for either database.
 * The bind calls return the statement itself to allow chaining, while stepping, resetting and
 * reading pass straight through.
 */
#include "server/db/Statement.h"

namespace orq_server {

Statement& Statement::Bind(int index, std::string_view text) {
  impl_->Bind(index, text);
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  impl_->Bind(index, value);
  return *this;
}

Statement& Statement::BindDouble(int index, double value) {
  impl_->BindDouble(index, value);
  return *this;
}

Statement& Statement::BindNull(int index) {
  impl_->BindNull(index);
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  impl_->BindBlob(index, bytes);
  return *this;
}

bool Statement::Step() { return impl_->Step(); }

void Statement::Run() {
  // Steps to the end because an engine may do its work row by row; rows that do come back are
  // dropped. Errors leave as exceptions from Step.
  while (Step()) {
  }
}

void Statement::Reset() { impl_->Reset(); }

std::int64_t Statement::Changes() const { return impl_->Changes(); }

std::string Statement::ColumnText(int column) const { return impl_->ColumnText(column); }
std::int64_t Statement::ColumnInt64(int column) const { return impl_->ColumnInt64(column); }
double Statement::ColumnDouble(int column) const { return impl_->ColumnDouble(column); }
std::string Statement::ColumnBlob(int column) const { return impl_->ColumnBlob(column); }
bool Statement::ColumnIsNull(int column) const { return impl_->ColumnIsNull(column); }

}  // namespace orq_server
