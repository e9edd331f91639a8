#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace orq_server {

// A connection that exists only in memory: httplib reads the request from
// `input` and writes its reply to Output(). For fuzzing and tests.
class MemoryStream final : public httplib::Stream {
 public:
  explicit MemoryStream(std::string_view input) : input_(input) {}

  const std::string& Output() const { return output_; }

  bool is_readable() const override { return offset_ < input_.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, std::size_t size) override;
  ssize_t write(const char* ptr, std::size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return INVALID_SOCKET; }

 private:
  std::string_view input_;
  std::size_t offset_ = 0;
  std::string output_;
};

}  // namespace orq_server
