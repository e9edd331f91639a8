/*
 * Carries one client's bytes between a socket, plain or TLS, and httplib. FillAvailable appends
 * what has arrived to buffer_, RequestReady looks in it for a complete request, and read then
 * serves those bytes by moving offset_ forward, turning to the socket only once the buffer is used
 * up. CompactBuffer has to run after a request is consumed and before RequestReady looks for the
 * next one, because headerEnd_ counts from the offset_ at which it was found. ReadSome is the one
 * place that receives bytes, and it also drives the TLS handshake.
 */
#include "server/net/ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "server/net/SocketAddress.h"

namespace orq_server {
namespace {

// The value of a header in a raw header block, "" when absent; names compare case-blind.
std::string HeaderValue(std::string_view block, std::string_view name) {
  // Starting at the first line break skips the request line, which is no header.
  std::size_t pos = block.find("\r\n");
  while (pos != std::string_view::npos && pos + 2 < block.size()) {
    const std::size_t start = pos + 2;
    const std::size_t end = block.find("\r\n", start);
    const std::string_view line = block.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.size() > name.size() && line[name.size()] == ':' &&
        std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      std::string_view v = line.substr(name.size() + 1);
      while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
      while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
      return std::string(v);
    }
    pos = end;
  }
  return {};
}

}  // namespace

ConnectionStream::ConnectionStream(int fd, SSL_CTX* tls, std::chrono::milliseconds readTimeout,
                                   std::chrono::milliseconds writeTimeout)
    : fd_(fd), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {
  if (tls) {
    ssl_ = SSL_new(tls);
    // If SSL_new fails, ssl_ stays null and handshakeDone_ false, a pair that a plain connection
    // never has; FillAvailable reports it as Closed.
    if (ssl_) {
      SSL_set_fd(ssl_, fd_);
      SSL_set_accept_state(ssl_);
    }
  } else {
    handshakeDone_ = true;
  }
}

ConnectionStream::~ConnectionStream() {
  if (ssl_) {
    // A close notification can only be sent on a finished handshake. SSL_set_fd leaves the
    // descriptor with this class, so it is closed separately, after the TLS state that uses it is
    // freed.
    if (handshakeDone_) SSL_shutdown(ssl_);
    SSL_free(ssl_);
  }
  ::shutdown(fd_, SHUT_RDWR);
  ::close(fd_);
}

ssize_t ConnectionStream::ReadSome(char* out, std::size_t size) {
  if (!ssl_) {
    const ssize_t n = ::recv(fd_, out, size, MSG_DONTWAIT);
    if (n > 0) return n;
    // recv returning 0 means the peer closed its side, so it falls through to -1; 0 from this
    // method means only "nothing yet".
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return -1;
  }
  // SSL_get_error also looks at the thread's error queue, where an entry left by an earlier call
  // could make a mere "would block" look like a failure.
  ERR_clear_error();
  if (!handshakeDone_) {
    const int r = SSL_do_handshake(ssl_);
    if (r != 1) {
      const int err = SSL_get_error(ssl_, r);
      return err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE ? 0 : -1;
    }
    handshakeDone_ = true;
  }
  const int n = SSL_read(ssl_, out, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
  if (n > 0) return n;
  const int err = SSL_get_error(ssl_, n);
  return err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE ? 0 : -1;
}

// Bytes read before a hang-up stay in buffer_ even though the result is Closed. Each read is
// capped at the room left, so the buffer never passes maxBuffered.
ConnectionStream::Fill ConnectionStream::FillAvailable(std::size_t maxBuffered) {
  if (!ssl_ && !handshakeDone_) return Fill::Closed;  // SSL_new failed
  char chunk[16 * 1024];
  while (Buffered() < maxBuffered) {
    const ssize_t n = ReadSome(chunk, std::min(sizeof chunk, maxBuffered - Buffered()));
    if (n < 0) return Fill::Closed;
    if (n == 0) break;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
  return Fill::Waiting;
}

bool ConnectionStream::RequestReady(std::size_t maxHeader, std::size_t maxBufferedBody) {
  const std::string_view pending = std::string_view(buffer_).substr(offset_);
  if (headerEnd_ == 0) {
    const auto end = pending.find("\r\n\r\n");
    // headerEnd_ stays 0 when an overlong header makes this true, so HeaderBuffered still says
    // false.
    if (end == std::string_view::npos) return pending.size() > maxHeader;
    headerEnd_ = end + 4;
  }
  const std::string_view header = pending.substr(0, headerEnd_);
  if (!HeaderValue(header, "Transfer-Encoding").empty() || !HeaderValue(header, "Expect").empty()) return true;
  const std::string length = HeaderValue(header, "Content-Length");
  if (length.empty()) return true;
  std::size_t bodyBytes = 0;
  for (char c : length) {
    // Testing the limit before each multiplication keeps a long row of digits from overflowing.
    // With a limit of 262144, "3000000" stops at its last digit, when bodyBytes is already 300000.
    if (c < '0' || c > '9' || bodyBytes > maxBufferedBody) return true;  // httplib reads or refuses it
    bodyBytes = bodyBytes * 10 + static_cast<std::size_t>(c - '0');
  }
  return bodyBytes > maxBufferedBody || pending.size() - headerEnd_ >= bodyBytes;
}

// With 300 bytes held and 200 consumed, the last 100 move to the front, and clearing headerEnd_
// makes RequestReady search them afresh.
void ConnectionStream::CompactBuffer() {
  buffer_.erase(0, offset_);
  offset_ = 0;
  headerEnd_ = 0;
}

bool ConnectionStream::WaitFor(short events, std::chrono::milliseconds timeout) const {
  pollfd p{fd_, events, 0};
  int r;
  do {
    r = ::poll(&p, 1, static_cast<int>(timeout.count()));
  } while (r < 0 && errno == EINTR);
  // poll also counts a hang-up or socket error as an event, so true means "try again", and the
  // next read or write reports the failure.
  return r > 0;
}

std::chrono::milliseconds ConnectionStream::ReadWait() const {
  const auto now = std::chrono::steady_clock::now();
  if (now >= readDeadline_) return std::chrono::milliseconds(0);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(readDeadline_ - now);
  // The cast drops fractions of a millisecond. Without the added one, 0.4 ms left would become a
  // zero wait, and read would spin until the deadline.
  return std::min(readTimeout_, left + std::chrono::milliseconds(1));
}

bool ConnectionStream::is_readable() const {
  // Bytes that OpenSSL has already decrypted no longer show in poll, so they are checked before
  // waiting on the socket.
  return Buffered() > 0 || (ssl_ && SSL_pending(ssl_) > 0) || WaitFor(POLLIN, ReadWait());
}

bool ConnectionStream::is_writable() const { return WaitFor(POLLOUT, writeTimeout_); }

ssize_t ConnectionStream::read(char* ptr, std::size_t size) {
  if (Buffered() > 0) {
    const std::size_t n = std::min(size, Buffered());
    std::memcpy(ptr, buffer_.data() + offset_, n);
    offset_ += n;
    return static_cast<ssize_t>(n);
  }
  // Past the buffer (a chunked or long body): one time-out per read, and the deadline.
  for (;;) {
    if (std::chrono::steady_clock::now() >= readDeadline_) return -1;
    const ssize_t n = ReadSome(ptr, size);
    // A readable socket may hold only part of a TLS record, which gives 0 again; the loop then
    // waits once more, with the deadline bounding the total.
    if (n != 0) return n;
    if (!WaitFor(POLLIN, ReadWait())) return -1;
  }
}

// Sends everything or returns -1; there is no partial success. The time-out applies to each wait,
// not to the whole write.
ssize_t ConnectionStream::write(const char* ptr, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n;
    bool wantRead = false;
    if (ssl_) {
      ERR_clear_error();
      // After a "would block", OpenSSL expects the same write to be repeated; done has not moved,
      // so pointer and length are unchanged.
      const int r = SSL_write(ssl_, ptr + done, static_cast<int>(std::min<std::size_t>(size - done, 1 << 30)));
      n = r;
      if (r <= 0) {
        const int err = SSL_get_error(ssl_, r);
        if (err != SSL_ERROR_WANT_WRITE && err != SSL_ERROR_WANT_READ) return -1;
        wantRead = err == SSL_ERROR_WANT_READ;
        n = 0;
      }
    } else {
      // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
      // could end the process.
      n = ::send(fd_, ptr + done, size - done, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
        n = 0;
      }
    }
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (!WaitFor(wantRead ? POLLIN : POLLOUT, writeTimeout_)) {
      return -1;
    }
  }
  return static_cast<ssize_t>(size);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&ss), &len) == 0) SocketAddressText(ss, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&ss), &len) == 0) SocketAddressText(ss, ip, port);
}

}  // namespace orq_server
