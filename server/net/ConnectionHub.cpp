/*
 * Keeps many client connections open with few threads. Idle connections are parked in epoll; when
 * bytes arrive, the poller thread queues the connection's id and a worker takes it. The worker
 * reads what is there, serves each complete request, then parks the connection again or closes it.
 * The parked flag decides who owns a connection: the poller may expire it while parked, otherwise
 * it belongs to the queue or one worker. The mutex guards the maps, the queue and that flag.
 */
#include "server/net/ConnectionHub.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "server/net/ConnectionStream.h"

namespace orq_server {

struct ConnectionHub::Connection {
  // Epoll events carry this id instead of a pointer, so a late event for a closed connection finds
  // nothing.
  std::uint64_t id = 0;
  std::unique_ptr<ConnectionStream> stream;
  std::string address;
  // One deadline serves the idle, header and body phases in turn.
  Clock::time_point deadline;
  bool inRequest = false;  // bytes of a request have arrived
  bool inBody = false;     // ... and its whole header
  bool parked = false;     // armed in epoll, else with a worker or queued
  std::size_t served = 0;
};

ConnectionHub::ConnectionHub(ConnectionLimits limits, SSL_CTX* tls, Serve serve)
    : limits_(limits), tls_(tls), serve_(std::move(serve)) {
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (epoll_ < 0 || wake_ < 0) throw std::runtime_error("cannot create the connection poller");
  epoll_event ev{};
  ev.events = EPOLLIN;
  // Id 0 stands for the wake-up descriptor, and Poll skips it when looking for connections.
  ev.data.u64 = 0;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
  poller_ = std::thread([this] { Poll(); });
  for (std::size_t i = 0; i < std::max<std::size_t>(1, limits_.workers); ++i) workers_.emplace_back([this] { Work(); });
}

ConnectionHub::~ConnectionHub() {
  // The threads must be joined before the descriptors they use are closed.
  Stop();
  close(epoll_);
  close(wake_);
}

void ConnectionHub::Adopt(int fd) {
  auto c = std::make_unique<Connection>();
  c->stream = std::make_unique<ConnectionStream>(fd, tls_, limits_.readWrite, limits_.readWrite);
  int port = 0;
  c->stream->get_remote_ip_and_port(c->address, port);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  // A reply goes out as header and body in two writes: without this the body
  // waits for the client's delayed ACK (about 40 ms on Linux).
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::lock_guard lock(mutex_);
  // The lookup creates a zero entry for a new address, which is removed again if the connection is
  // refused. With a limit of 2, the third connection from one address is turned away.
  std::size_t& count = perAddress_[c->address];
  if (stopping_ || count >= limits_.perAddress) {
    if (count == 0) perAddress_.erase(c->address);
    return;  // the stream closes the socket
  }
  ++count;
  const std::uint64_t id = nextId_++;
  c->id = id;
  c->deadline = Clock::now() + limits_.idle;
  c->parked = true;
  epoll_event ev{};
  // ONESHOT disarms the socket after one event until Park arms it again, so two workers never get
  // the same connection.
  ev.events = EPOLLIN | EPOLLONESHOT;
  ev.data.u64 = id;
  connections_.emplace(id, std::move(c));
  epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
}

void ConnectionHub::Stop() {
  {
    std::lock_guard lock(mutex_);
    // A repeated call returns here once the poller has been joined.
    if (stopping_ && !poller_.joinable()) return;
    stopping_ = true;
  }
  const std::uint64_t one = 1;
  if (write(wake_, &one, sizeof one) < 0) {
    // The poller also checks stopping_ at least every 100 ms.
  }
  ready_cv_.notify_all();
  // Joins without holding the mutex, because the threads need it to see stopping_. A worker in the
  // middle of a request finishes it first.
  if (poller_.joinable()) poller_.join();
  for (auto& w : workers_) w.join();
  workers_.clear();
  std::lock_guard lock(mutex_);
  ready_.clear();
  connections_.clear();
  perAddress_.clear();
}

void ConnectionHub::Poll() {
  epoll_event events[64];
  for (;;) {
    // Wakes at least every 100 ms to close connections past their deadline.
    const int n = epoll_wait(epoll_, events, 64, 100);
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t id = events[i].data.u64;
      auto it = connections_.find(id);
      if (id == 0 || it == connections_.end() || !it->second->parked) continue;
      it->second->parked = false;
      ready_.push_back(id);
      ready_cv_.notify_one();
    }
    const auto now = Clock::now();
    for (auto it = connections_.begin(); it != connections_.end();) {
      Connection& c = *it->second;
      // Connections that are queued or being served are left alone, since a worker may be using
      // them; Pump checks their deadline.
      if (c.parked && now >= c.deadline) {
        epoll_ctl(epoll_, EPOLL_CTL_DEL, c.stream->socket(), nullptr);
        if (--perAddress_[c.address] == 0) perAddress_.erase(c.address);
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void ConnectionHub::Work() {
  for (;;) {
    std::uint64_t id;
    Connection* c;
    {
      std::unique_lock lock(mutex_);
      ready_cv_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
      if (stopping_) return;
      id = ready_.front();
      ready_.pop_front();
      // The pointer stays valid without the lock: Poll erases only parked connections, and Stop
      // clears the map after joining the workers.
      c = connections_.at(id).get();  // not parked, so only this worker touches it
    }
    if (Pump(*c)) {
      Park(*c);
    } else {
      Close(id);
    }
  }
}

// Returns true to park the connection and wait for more bytes, false to close it.
bool ConnectionHub::Pump(Connection& c) {
  ConnectionStream& s = *c.stream;
  for (;;) {
    if (s.FillAvailable(limits_.maxHeaderBytes + limits_.bufferedBodyBytes) == ConnectionStream::Fill::Closed) {
      return false;
    }
    const auto now = Clock::now();
    // The first byte swaps the idle time-out for the header one. Later bytes do not extend it, so
    // a slow trickle still runs out of time.
    if (!c.inRequest && s.Buffered() > 0) {
      c.inRequest = true;
      c.deadline = now + limits_.header;
    }
    if (!s.RequestReady(limits_.maxHeaderBytes, limits_.bufferedBodyBytes)) {
      if (s.HeaderBuffered() && !c.inBody) {
        c.inBody = true;
        c.deadline = now + limits_.body;
      }
      return now < c.deadline;
    }
    // With a limit of 100, the hundredth request is the last, and serve_ is told so beforehand.
    bool last = ++c.served >= limits_.requestsPerConnection;
    {
      std::lock_guard lock(mutex_);
      last = last || stopping_;
    }
    // What is still to come of the body must come within the body time-out.
    s.SetReadDeadline(c.inBody ? c.deadline : now + limits_.body);
    const bool keep = serve_(s, last) && !last;
    s.CompactBuffer();
    if (!keep) return false;
    c.inRequest = c.inBody = false;
    c.deadline = Clock::now() + limits_.idle;
    // Bytes already taken from the socket would not make epoll report it again, so parking now
    // could leave that request waiting.
    if (!s.HasPending()) return true;  // else a pipelined request is already here
  }
}

void ConnectionHub::Park(Connection& c) {
  std::lock_guard lock(mutex_);
  // Set before arming and under the lock, so Poll cannot see the event while the flag is still
  // false. Once the lock is released another worker may own the connection, so the caller must not
  // touch it again.
  c.parked = true;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLONESHOT;
  ev.data.u64 = c.id;
  epoll_ctl(epoll_, EPOLL_CTL_MOD, c.stream->socket(), &ev);
}

void ConnectionHub::Close(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  // Removed from epoll while the socket is still open; erasing the entry then destroys the stream.
  epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second->stream->socket(), nullptr);
  if (--perAddress_[it->second->address] == 0) perAddress_.erase(it->second->address);
  connections_.erase(it);
}

}  // namespace orq_server
