#pragma once
// A loopback HTTP/1.1 server that answers the first `answered` requests of each connection
// (keep-alive) and then closes the connection after reading the next one, without a reply:
// what a server that died mid-request looks like to a client reusing its connection.
// "/redirect" answers 302 to "/target"; everything else answers 200 "ok".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat::test {

class DroppingServer {
 public:
  explicit DroppingServer(int answered = 1) : answered_(answered) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 16);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~DroppingServer() {
    stop_ = true;
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listen_);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Request lines ("POST /path HTTP/1.1") in arrival order, dropped ones included.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int Count(const std::string& methodAndPath) const {
    int n = 0;
    for (const auto& r : requests())
      if (r.rfind(methodAndPath + " ", 0) == 0) ++n;
    return n;
  }
  int connections() const { return connectionCount_; }

 private:
  void Accept() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      ++connectionCount_;
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  // Reads one whole request (headers and Content-Length body); false on close or stop.
  bool ReadRequest(int fd, std::string& buffer, std::string& line) {
    for (;;) {
      auto end = buffer.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::string head = buffer.substr(0, end);
        size_t length = 0;
        auto cl = head.find("Content-Length: ");
        if (cl != std::string::npos) length = std::stoul(head.substr(cl + 16));
        if (buffer.size() >= end + 4 + length) {
          line = head.substr(0, head.find("\r\n"));
          buffer.erase(0, end + 4 + length);
          return true;
        }
      }
      pollfd p{fd, POLLIN, 0};
      if (stop_) return false;
      if (::poll(&p, 1, 20) <= 0) continue;
      char chunk[4096];
      ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      buffer.append(chunk, size_t(n));
    }
  }

  void Serve(int fd) {
    std::string buffer, line;
    for (int served = 0; ReadRequest(fd, buffer, line); ++served) {
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(line);
      }
      if (served >= answered_) break;
      std::string reply = line.find(" /redirect ") != std::string::npos
                              ? "HTTP/1.1 302 Found\r\nLocation: /target\r\nContent-Length: 0\r\n\r\n"
                              : "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";
      ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    ::close(fd);
  }

  const int answered_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connectionCount_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor only, joined after it
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace plat::test
