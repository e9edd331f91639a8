/*
 * Runs an httplib server on its own thread at a free loopback port, so that client tests can send
 * real requests and then check what arrived. The constructor adds the routes, binds, starts the
 * listen loop and returns once the loop runs; the destructor ends the loop and joins the thread.
 * Every route handler first stores a copy of its request in a list under a mutex, because httplib
 * calls handlers on worker threads while the test reads that list.
 */
#pragma once
// A local HTTP(S) server on 127.0.0.1 for the client tests.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat::test {

class TestServer {
 public:
  struct Seen {
    std::string method, path, body, contentType, authorization;
    int remotePort = 0;
    std::vector<httplib::MultipartFormData> files;
  };

  // With cert/key files: HTTPS.
  explicit TestServer(const std::string& cert = "", const std::string& key = "") {
    // An empty cert selects plain HTTP, and key is then ignored.
    if (cert.empty()) server_ = std::make_unique<httplib::Server>();
    else server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    // The routes go in before the listen thread starts, so no worker can look one up while the
    // table is still changing.
    Routes();
    // Binding here, not on the thread, means port() and Url() are valid as soon as the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the loop runs would be lost; wait for it.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestServer() {
    // Set before stop() because join() waits for running handlers: a /slow request polls this flag
    // and would otherwise hold up the join for as long as 3 seconds.
    stopping_ = true;
    server_->stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string Url(const std::string& path, bool https = false) const {
    return std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // Counted after routing, when a response is ready to be sent, whereas seen() already grows at
  // the start of a handler.
  int handled() const { return handled_; }
  // The handler reads this without the lock, so set it before sending the request.
  std::string redirectTarget;  // for /redirect

 private:
  void Record(const httplib::Request& req) {
    Seen s{req.method, req.path, req.body, req.get_header_value("Content-Type"),
           req.get_header_value("Authorization"), req.remote_port, {}};
    for (const auto& [name, file] : req.files) s.files.push_back(file);
    // The copy is built before locking, so the lock covers just the append.
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(s));
  }

  void Routes() {
    auto& s = *server_;
    s.set_post_routing_handler([this](const httplib::Request&, httplib::Response&) { ++handled_; });
    s.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_header("X-Test", "yes");
      res.set_content("hi", "text/plain");
    });
    s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content(req.body, req.get_header_value("Content-Type"));
    });
    s.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content("1", "text/plain");
    });
    s.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      // "/status/404" answers with status 404 and the body {"StatusCode":404,"Message":"m"}.
      res.status = std::stoi(req.matches[1]);
      res.set_content("{\"StatusCode\":" + std::string(req.matches[1]) + ",\"Message\":\"m\"}", "application/json");
    });
    s.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      // Waits up to 300 x 10 ms = 3 s, in short naps so that shutdown is noticed within about 10
      // ms.
      for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    s.Get("/big", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      size_t n = std::stoul(req.get_param_value("n"));
      res.set_content(std::string(n, 'x'), "application/octet-stream");
    });
    s.Get("/chunked", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      size_t n = std::stoul(req.get_param_value("n"));
      // httplib calls the provider repeatedly, and the mutable capture keeps the progress between
      // calls. With n = 2500 it writes 1000, 1000 and 500 bytes, and the fourth call ends the
      // body.
      res.set_chunked_content_provider("application/octet-stream", [n, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
        if (sent >= n) {
          sink.done();
          return true;
        }
        std::string chunk(std::min<size_t>(1000, n - sent), 'y');
        sent += chunk.size();
        return sink.write(chunk.data(), chunk.size());
      });
    });
    s.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_redirect(redirectTarget);
    });
  }

  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> handled_{0};
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
};

}  // namespace plat::test
