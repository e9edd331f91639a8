/*
 * Turns messages and caught exceptions into text for the handler, or for stderr when none is set.
 */
#include "platform/engine/ErrorReporter.h"

#include <cstdio>
#include <string>

namespace plat {

void ErrorReporter::Report(std::string_view message) const {
  if (handler_) {
    handler_(message);
  } else {
    // A string_view need not end in a zero byte, so its length is passed too.
    std::fprintf(stderr, "[engine] %.*s\n", int(message.size()), message.data());
  }
}

void ErrorReporter::ReportException(std::exception_ptr e, std::string_view where) const {
  std::string msg(where);
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    msg += ": ";
    msg += ex.what();
  } catch (...) {
    msg += ": unknown exception";
  }
  Report(msg);
}

}  // namespace plat
