#pragma once
#include <string>
#include <string_view>

namespace orq {

// An absolute http(s) URL split into its parts. Construction fails
// (std::invalid_argument) on text that is not an absolute URL.
class Uri {
 public:
  Uri() = default;
  explicit Uri(std::string_view text);

  const std::string& ToString() const { return text_; }
  const std::string& scheme() const { return scheme_; }  // lower case
  const std::string& host() const { return host_; }      // without IPv6 brackets
  int port() const { return port_; }                     // -1 when not given
  const std::string& path() const { return path_; }      // "/" at least
  const std::string& query() const { return query_; }    // without the leading "?"
  bool hasQuery() const { return hasQuery_; }

  // 127.0.0.0/8, ::1 and localhost.
  static bool IsLoopbackHost(std::string_view host);

 private:
  std::string text_, scheme_, host_, path_, query_;
  int port_ = -1;
  bool hasQuery_ = false;
};

}  // namespace orq
