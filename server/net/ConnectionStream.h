#pragma once

#include <openssl/ssl.h>

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace orq_server {

// One client connection as httplib reads and writes it, over a non-blocking
// socket, TLS or plain. Bytes are first gathered without waiting
// (FillAvailable) until a whole request is there, so a connection costs no
// thread while its client is slow or idle; httplib then reads the request
// from that buffer. Owns the socket and closes it.
class ConnectionStream final : public httplib::Stream {
 public:
  enum class Fill { Waiting, Closed };

  // `tls` null: plain. Timeouts are for what httplib reads or writes past the buffer.
  ConnectionStream(int fd, SSL_CTX* tls, std::chrono::milliseconds readTimeout,
                   std::chrono::milliseconds writeTimeout);
  ~ConnectionStream() override;
  ConnectionStream(const ConnectionStream&) = delete;
  ConnectionStream& operator=(const ConnectionStream&) = delete;

  // Reads what has arrived, at most until `maxBuffered` bytes are held;
  // Closed when the client hung up or the TLS handshake failed.
  Fill FillAvailable(std::size_t maxBuffered);
  std::size_t Buffered() const { return buffer_.size() - offset_; }
  // True when the buffer holds the next request's header and body, or enough
  // that httplib should take over: a header past `maxHeader` bytes (refused),
  // a declared body past `maxBufferedBody`, a chunked body or an
  // "Expect: 100-continue" (all three read as they come).
  bool RequestReady(std::size_t maxHeader, std::size_t maxBufferedBody);
  // Reads past the buffer fail from then on, whatever their own time-out.
  void SetReadDeadline(std::chrono::steady_clock::time_point deadline) { readDeadline_ = deadline; }
  // RequestReady has found the end of the next request's header.
  bool HeaderBuffered() const { return headerEnd_ != 0; }
  bool HasPending() const { return Buffered() > 0 || (ssl_ && SSL_pending(ssl_) > 0); }
  // Drops what httplib consumed; a pipelined request stays buffered.
  void CompactBuffer();
  SSL* Tls() const { return ssl_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, std::size_t size) override;
  ssize_t write(const char* ptr, std::size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return fd_; }

 private:
  // One non-blocking read into `out`: > 0 bytes, 0 would block, -1 closed or failed.
  ssize_t ReadSome(char* out, std::size_t size);
  bool WaitFor(short events, std::chrono::milliseconds timeout) const;
  // The read time-out, shortened to what is left before the read deadline.
  std::chrono::milliseconds ReadWait() const;

  int fd_;
  SSL* ssl_ = nullptr;
  bool handshakeDone_ = false;
  std::chrono::milliseconds readTimeout_, writeTimeout_;
  std::chrono::steady_clock::time_point readDeadline_ = std::chrono::steady_clock::time_point::max();
  std::string buffer_;
  std::size_t offset_ = 0;     // what httplib has read of buffer_
  std::size_t headerEnd_ = 0;  // past the blank line of the buffered request, 0 unknown
};

}  // namespace orq_server
