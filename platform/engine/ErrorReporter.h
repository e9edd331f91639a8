#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace plat {

// Where errors escaping callbacks, routines, hooks and main-thread jobs end up; without a
// handler they go to stderr. The app points it at its log.
class ErrorReporter {
 public:
  using Handler = std::function<void(std::string_view message)>;
  void SetHandler(Handler h) { handler_ = std::move(h); }
  void Report(std::string_view message) const;
  // "where: what()" of the exception.
  void ReportException(std::exception_ptr e, std::string_view where) const;

 private:
  Handler handler_;
};

}  // namespace plat
