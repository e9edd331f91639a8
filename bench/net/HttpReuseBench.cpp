// One POST after another on the main HTTP client: on the kept-alive connection (what the
// client does, with curl's silent re-send stopped) against a fresh connection per POST (the
// price of avoiding that re-send by never reusing a connection for a POST).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/system/Log.h"

namespace {

const std::string kCerts = SPIRE_BENCH_CERTS;

class LoopbackServer {
 public:
  // SSLServer derives from Server, so one pointer holds either kind and the rest of the class
  // needn't know which.
  explicit LoopbackServer(bool https) {
    if (https) server_ = std::make_unique<httplib::SSLServer>((kCerts + "/server.crt").c_str(), (kCerts + "/server.key").c_str());
    else server_ = std::make_unique<httplib::Server>();
    server_->set_tcp_nodelay(true);  // else Nagle on the reply, not the client, sets the pace
    server_->Post("/api/leaderboard/update", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("1", "text/plain");
    });
    // Binding apart from listening makes the port known before the thread starts, so Url() is
    // valid as soon as the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    // The wait after this holds the constructor until the server is running, so neither the first
    // POST nor stop() can come before it listens.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // stop() makes listen_after_bind() return on the other thread. The join must follow, since
    // destroying a joinable thread ends the process.
    server_->stop();
    thread_.join();
  }
  std::string Url(bool https) const {
    return std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/api/leaderboard/update";
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

void SequentialPosts(benchmark::State& state, bool https, bool freshConnection) {
  if (https && !std::filesystem::exists(kCerts + "/server.crt")) {
    state.SkipWithError("no certificate; run scripts/bootstrap");
    return;
  }
  plat::Log::SetConsole(false);
  LoopbackServer server(https);
  // The server's own certificate serves as the CA, so verification passes on loopback. The setting
  // is static and outlives this client, hence the second call at the end.
  if (https) plat::HttpClient::SetCaFile(kCerts + "/server.crt");
  plat::HttpClient client;
  plat::HttpRequest req;
  req.method = "POST";
  req.url = server.Url(https);
  req.body = R"({"score":450})";
  req.headers = {{"Content-Type", "application/json"}};
  // The one difference between the variants: the connection ends after each reply, so the next
  // POST pays for a new TCP handshake, and a TLS one over HTTPS.
  if (freshConnection) req.headers.emplace_back("Connection", "close");
  for (auto _ : state) {
    // Empty until the callback runs. The callback writes to this local, so the iteration must not
    // end before the reply. The poll loop has no sleep, which would add its own granularity to the
    // time.
    std::optional<long> status;
    client.Send(req, [&](const plat::HttpResponse& r) { status = r.status; });
    while (!status) client.Poll();
    if (*status != 200) state.SkipWithError("request failed");
  }
  client.Shutdown();
  plat::HttpClient::SetCaFile("");
}

void BM_PostReusedConnection(benchmark::State& s) { SequentialPosts(s, false, false); }
void BM_PostFreshConnection(benchmark::State& s) { SequentialPosts(s, false, true); }
void BM_PostReusedConnectionTls(benchmark::State& s) { SequentialPosts(s, true, false); }
void BM_PostFreshConnectionTls(benchmark::State& s) { SequentialPosts(s, true, true); }

}  // namespace

BENCHMARK(BM_PostReusedConnection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostFreshConnection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostReusedConnectionTls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostFreshConnectionTls)->Unit(benchmark::kMicrosecond);
