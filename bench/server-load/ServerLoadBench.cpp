// Analytics event batches per second through running orq-server processes.
// ORQ_LOAD_TARGETS lists their base URLs (comma separated; client threads go
// round-robin over them). bench/server-load/run starts the servers and compares
// SQLite with 1 and 4 processes on one PostgreSQL.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEventsPerBatch = 20;

std::vector<std::string> Targets() {
  std::vector<std::string> out;
  const char* list = std::getenv("ORQ_LOAD_TARGETS");
  std::string rest = list ? list : "";
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    out.push_back(rest.substr(0, comma));
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
  }
  return out;
}

// The batch the SDK sends: named events with text parameters.
std::string Batch() {
  nlohmann::json batch = nlohmann::json::array();
  for (int i = 0; i < kEventsPerBatch; ++i) {
    batch.push_back({{"eventName", "level_end"},
                     {"parameters", {{"level", std::to_string(i)}, {"result", "win"}, {"seconds", "42"}}}});
  }
  return batch.dump();
}

void BM_EventBatches(benchmark::State& state) {
  const std::vector<std::string> targets = Targets();
  if (targets.empty()) {
    state.SkipWithError("set ORQ_LOAD_TARGETS (bench/server-load/run does)");
    return;
  }
  const std::string body = Batch();
  const std::string base = targets[static_cast<std::size_t>(state.thread_index()) % targets.size()];
  httplib::Client cli(base);
  cli.set_keep_alive(true);
  cli.set_tcp_nodelay(true);  // headers and body go out in two writes
  cli.set_read_timeout(std::chrono::seconds(30));  // a busy machine is slow, not broken
  // Under load a connection the server has just closed now and then fails one
  // request before any handler saw it; that request is sent again, and counted.
  int resent = 0;
  auto send = [&](auto&& request) {
    auto res = request();
    for (int tries = 1; !res && tries < 3; ++tries, ++resent) res = request();
    return res;
  };
  const nlohmann::json login = {{"appId", "load"}, {"deviceId", "load-" + std::to_string(state.thread_index())},
                                {"version", "1.0.0"}, {"os", 1}, {"pkName", "com.orq.load"}, {"sdkVersion", "1.1.6.0"}};
  auto res = send([&] { return cli.Post("/api/auth/login", login.dump(), "application/json"); });
  std::string token;
  if (res && res->status == 200) token = nlohmann::json::parse(res->body).value("accessToken", "");
  const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
  for (auto _ : state) {
    if (token.empty()) {
      state.SkipWithError(("login failed: " + (res ? std::to_string(res->status) : to_string(res.error()))).c_str());
      break;
    }
    auto sent = send([&] { return cli.Post("/api/analytic/log/eventbatch", auth, body, "application/json"); });
    if (!sent || sent->status != 200 || sent->body != "1") {
      state.SkipWithError(("batch refused: " + (sent ? std::to_string(sent->status) + " " + sent->body
                                                     : to_string(sent.error())))
                              .c_str());
      break;
    }
  }
  state.counters["events"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kEventsPerBatch, benchmark::Counter::kIsRate);
  state.counters["resent"] = resent;
}
BENCHMARK(BM_EventBatches)->Threads(16)->UseRealTime();

}  // namespace
