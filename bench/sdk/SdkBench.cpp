// Main-thread cost of the analytics facade, and frame times while the backend
// answers batches slowly. Both run against the in-process backend on loopback.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/net/HttpClient.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/system/Settings.h"
#include "sdk/analytics/ORQAnalytics.h"
#include "sdk/core/Constants.h"
#include "sdk/core/DomainHelper.h"
#include "sdk/core/ORQCore.h"
#include "sdk/core/ORQRequestResolver.h"
#include "server/OrqServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts a backend, points the SDK at it and logs in; the destructor undoes it all. A login that
// fails or takes too long isn't reported here, so a benchmark that needs one checks IsLoggedIn()
// first.
struct Session {
  std::unique_ptr<orq_server::OrqServer> server;
  orq::ORQCore* core = nullptr;
  plat::HeadlessRunner runner;
  plat::FrameHook poll;

  explicit Session(const std::string& faults, bool https = false) {
    plat::Log::SetConsole(false);
    plat::Engine::Get().Reset();
    // Polls the main client at the start of each frame, which is how the login loop below moves
    // its requests forward by running frames.
    poll = plat::Engine::Get().AddHook(plat::FramePhase::BeginFrame, [] { plat::HttpClient::Main().Poll(); },
                                       plat::FramePriority::kNetwork);
    auto dir = std::filesystem::temp_directory_path() / "orq-sdk-bench";
    std::filesystem::create_directories(dir);
    plat::DataFolder::SetRoot(dir);
    orq_server::ServerOptions options;
    // Port 0 lets the system pick a free one, so BaseUrl() is read only after Start().
    options.port = 0;
    options.https = https;
    if (https) {
      options.certFile = ORQ_BENCH_CERT_DIR "/server.crt";
      options.keyFile = ORQ_BENCH_CERT_DIR "/server.key";
    }
    server = std::make_unique<orq_server::OrqServer>(options);
    server->Start();
    if (!faults.empty()) server->SetFaults(faults);
    // Clears what an earlier session set, then points all six domain settings at the one local
    // server. This has to precede the creation of the core.
    plat::Settings::Clear();
    for (const char* key : {orq::DomainHelper::SETTING_CONFIG, orq::DomainHelper::SETTING_MAIN,
                            orq::DomainHelper::SETTING_SSO, orq::DomainHelper::SETTING_GAME,
                            orq::DomainHelper::SETTING_ADS, orq::DomainHelper::SETTING_DEVELOPMENT})
      plat::Settings::Set(key, server->BaseUrl());
    plat::Settings::Set("orq.appId", "bench");
    plat::Settings::Set("orq.autoLogin", "false");
    if (https) plat::Settings::Set(orq::ORQService::SETTING_CA_FILE, ORQ_BENCH_CERT_DIR "/server.crt");
    // These values are static and shared by all sessions in the process, so each one starts again
    // from the defaults, the batch size included.
    orq::Constants::ResetDefaults();
    core = plat::GameObject::Create("ORQObject")->AddComponent<orq::ORQCore>();
    orq::ORQAnalytics::Attach(*core);
    // One frame runs the new components' Start before Init() is called.
    runner.RunFrames(1);
    core->Init();
    auto deadline = Clock::now() + std::chrono::seconds(5);
    // Gives up after 5 seconds so that a backend that doesn't answer can't hang the benchmark. The
    // short sleep leaves the server's threads time to work.
    while (!core->IsLoggedIn() && Clock::now() < deadline) {
      runner.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~Session() {
    // The order matters: the components go while the client and server still exist, then the
    // client closes its connections, then the server stops. The folder goes last, when nothing
    // here uses it any more.
    plat::Engine::Get().Reset();
    plat::HttpClient::Main().Shutdown();
    server->Stop();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "orq-sdk-bench");
  }
};

// Takes nanoseconds and reports microseconds. It sorts the caller's vector in place, so the order
// of the samples is lost. Without samples it adds no counters.
void Percentiles(benchmark::State& state, std::vector<double>& ns, const char* prefix) {
  if (ns.empty()) return;
  std::sort(ns.begin(), ns.end());
  // Rounds the rank down: with 5 samples, 0.99 * 4 = 3.96 picks index 3, the second largest. The
  // maximum is therefore reported separately.
  auto at = [&](double q) { return ns[std::min(ns.size() - 1, static_cast<size_t>(q * (ns.size() - 1)))]; };
  state.counters[std::string(prefix) + "p50_us"] = at(0.50) / 1000.0;
  state.counters[std::string(prefix) + "p99_us"] = at(0.99) / 1000.0;
  state.counters[std::string(prefix) + "max_us"] = ns.back() / 1000.0;
}

// One LevelLog call on the main thread: build, enqueue and, every
// LogBatchSize-th call, hand the batch to the pool (batch_ counts only those
// calls, plain_ the others).
void BM_AnalyticsCallMainThread(benchmark::State& state) {
  Session session("");
  if (!session.core->IsLoggedIn()) {
    state.SkipWithError("login failed");
    return;
  }
  std::vector<double> samples, batchSamples, plainSamples;
  // Growing the vector happens after a sample's clock has stopped, but it would still count in the
  // benchmark's own time.
  samples.reserve(1 << 16);
  int level = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // The increment comes first, so the level sent runs 1 to 199 and then 0, while the variable
    // itself counts the calls.
    orq::ORQAnalytics::LevelLog(++level % 200, orq::LevelTrackingStatus::win, 17, "", "0", "");
    // The line below uses that call count to sort the sample: with a batch size of 10, calls 10,
    // 20, 30 go to the batch samples. This holds as the session is new and each call adds one
    // event.
    samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    (level % orq::Constants::LogBatchSize.load() == 0 ? batchSamples : plainSamples).push_back(samples.back());
    // The loop logs faster than the pool sends, so every 500 calls it waits, untimed, until at
    // most 20 batches are outstanding. Batches still reserved in the queue and those pending in
    // the sender are added up.
    if (level % 500 == 0) {
      state.PauseTiming();  // let the pool drain so the queue stays bounded
      while (session.core->backgroundSender().pendingCount() + session.core->requestQueue.reservedBatches() > 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      state.ResumeTiming();
    }
  }
  Percentiles(state, samples, "call_");
  Percentiles(state, batchSamples, "batch_");
  Percentiles(state, plainSamples, "plain_");
}
BENCHMARK(BM_AnalyticsCallMainThread)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Frames that each log one full batch while the backend takes 500 ms per
// batch: the frame time must not include any of that wait.
void BM_FrameTimeWithSlowBatches(benchmark::State& state) {
  Session session(R"([{"path":"/api/analytic/log/eventbatch","latencyMs":500}])");
  if (!session.core->IsLoggedIn()) {
    state.SkipWithError("login failed");
    return;
  }
  std::vector<double> frames;
  int level = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // The count is written out here and not read from LogBatchSize, so a frame makes exactly one
    // full batch only while that size is 10.
    for (int i = 0; i < 10; ++i) orq::ORQAnalytics::LevelLog(++level % 200, orq::LevelTrackingStatus::lose, 3, "", "0", "");
    session.runner.RunFrames(1);
    // The sample covers the log calls and the frame after them, so a wait in either would show as
    // a frame of about 500 ms.
    frames.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
  }
  Percentiles(state, frames, "frame_");
  // Sums batches being sent, waiting in the sender and reserved in the queue. A backlog here is
  // expected, since frames produce batches much faster than they are answered, and it shows that
  // the frames didn't wait.
  state.counters["batches_in_flight_at_end"] =
      static_cast<double>(session.core->backgroundSender().busyCount() + session.core->backgroundSender().pendingCount() +
                          session.core->requestQueue.reservedBatches());
}
BENCHMARK(BM_FrameTimeWithSlowBatches)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Events through the SDK to the backend on loopback, batch by batch, until
// every batch is answered: events/s, to set against wrk's keep-alive rate on
// the same server times the batch size. Arg: 1 over HTTPS.
void BM_EventsThroughSdk(benchmark::State& state) {
  Session session("", state.range(0) == 1);
  if (!session.core->IsLoggedIn()) {
    state.SkipWithError("login failed");
    return;
  }
  auto& sender = session.core->backgroundSender();
  auto& queue = session.core->requestQueue;
  // At least 1, so that the event count below can't become zero.
  const int batch = std::max<int>(1, orq::Constants::LogBatchSize.load());
  // A whole number of batches, so no partly filled batch is left in the queue at the end of an
  // iteration.
  const int events = 100 * batch;
  int level = 0;
  for (auto _ : state) {
    // After each event the producer yields while more than 50 batches are outstanding, which
    // bounds the backlog. No frames run in this loop, so progress rests on the pool's own threads.
    for (int i = 0; i < events; ++i) {
      orq::ORQAnalytics::LevelLog(++level % 200, orq::LevelTrackingStatus::win, 17, "", "0", "");
      while (sender.pendingCount() + queue.reservedBatches() > 50) std::this_thread::yield();
    }
    // The busy count is needed too: a batch on its way to the server is no longer pending, and
    // without it the clock would stop before the last answers.
    while (sender.pendingCount() + sender.busyCount() + queue.reservedBatches() > 0)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // kIsRate divides the total by the elapsed time. That is wall time because of UseRealTime below;
  // the main thread's CPU time leaves out its sleeps and would overstate the rate.
  state.counters["events_per_s"] =
      benchmark::Counter(static_cast<double>(events) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["batch_size"] = batch;
}
BENCHMARK(BM_EventsThroughSdk)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The reference rate: wrk (Debian's wrk) posting the same batch body over
// keep-alive connections to the same server for 3 s. Args: HTTPS, connections
// (the SDK's pool sends on 3). events_per_s is requests/s times the batch size.
void BM_WrkKeepAliveReference(benchmark::State& state) {
  // The shell's exit status is 0 only if it finds wrk on the path.
  if (std::system("command -v wrk >/dev/null 2>&1") != 0) {
    state.SkipWithError("wrk is not installed (apt-get install wrk)");
    return;
  }
  // Also needed for its login: the script sends this session's token in the Authorization header.
  Session session("", state.range(0) == 1);
  if (!session.core->IsLoggedIn()) {
    state.SkipWithError("login failed");
    return;
  }
  const int batch = std::max<int>(1, orq::Constants::LogBatchSize.load());
  std::vector<orq::EventItem> events;
  for (int i = 0; i < batch; ++i)
    events.emplace_back("level_log", std::vector<orq::Parameter>{
                                         orq::Parameter("currentLevel", i + 1), orq::Parameter("levelStatus", "win"),
                                         orq::Parameter("duration", 17), orq::Parameter("group", ""),
                                         orq::Parameter("subGroup", ""), orq::Parameter("userType", "0")});
  // Built by the SDK's own code, so wrk posts a body in the form the SDK sends.
  std::string body = orq::ORQRequestResolver::BatchBody(events);
  std::string quoted;
  // The body goes into a double-quoted Lua string, so quotes and backslashes get a backslash:
  // {"a":1} becomes {\"a\":1}.
  for (char c : body) quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  const auto script = std::filesystem::temp_directory_path() / ("orq-wrk-" + std::to_string(getpid()) + ".lua");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before wrk reads it.
  std::ofstream(script) << "wrk.method = \"POST\"\nwrk.body = \"" << quoted << "\"\n"
                        << "wrk.headers[\"Content-Type\"] = \"application/json\"\n"
                        << "wrk.headers[\"Authorization\"] = \"Bearer " << session.core->GetToken() << "\"\n";
  const std::string url = orq::DomainHelper::FormatUrl(session.server->BaseUrl(), "/api/analytic/log/eventbatch");
  const long connections = state.range(1);
  // wrk refuses fewer connections than threads, hence the smaller of the two: 3 connections give
  // -t3 -c3, 10 give -t4 -c10. Its error output joins the pipe.
  const std::string command = "wrk -t" + std::to_string(std::min<long>(connections, 4)) + " -c" +
                              std::to_string(connections) + " -d3s -s " + script.string() + " " + url + " 2>&1";
  double rate = 0;
  bool failed = false;
  for (auto _ : state) {
    FILE* out = popen(command.c_str(), "r");
    char line[512];
    while (out && fgets(line, sizeof line, out)) {
      // wrk prints this line only if some answers had an error status. Such a rate would measure
      // refusals, so the run is marked as failed.
      if (std::strstr(line, "Non-2xx")) failed = true;
      // A line that doesn't match leaves the rate as it was, so every line can be tried. It stays
      // 0 if wrk didn't start or printed no rate.
      std::sscanf(line, "Requests/sec: %lf", &rate);
    }
    if (out) pclose(out);
  }
  std::filesystem::remove(script);
  if (rate == 0 || failed) state.SkipWithError("wrk gave no rate, or answers other than 2xx");
  state.counters["requests_per_s"] = rate;
  state.counters["events_per_s"] = rate * batch;
}
// One iteration is enough, as wrk itself runs for 3 seconds and averages over them.
BENCHMARK(BM_WrkKeepAliveReference)->Args({0, 3})->Args({1, 3})->Args({0, 10})->Args({1, 10})->Iterations(1)
    ->UseRealTime()->Unit(benchmark::kMillisecond);

// Main-thread requests one after another over the client's kept-alive
// connection (a POST with a body, as the SDK's main-thread calls are): each
// should take about a loopback round trip, never a delayed ACK (~40 ms).
void BM_MainThreadRequestReusingConnection(benchmark::State& state) {
  Session session("");
  const std::string url = orq::DomainHelper::FormatUrl(session.server->BaseUrl(), "/api/time/utctime");
  auto& http = plat::HttpClient::Main();
  std::vector<double> samples;
  for (auto _ : state) {
    // Built anew for each iteration before the clock starts, so the samples hold only the sending
    // and the wait.
    plat::HttpRequest request;
    request.url = url;
    request.method = state.range(0) == 1 ? "POST" : "GET";
    if (state.range(0) == 1) request.body = "{\"x\":1}";
    bool done = false;
    long status = 0;
    auto t0 = Clock::now();
    // The callback writes to locals of this iteration, so the loop below must poll until it has
    // run. Polling directly, without frames, keeps the frame pace out of the samples.
    http.Send(request, [&](const plat::HttpResponse& r) {
      done = true;
      status = r.status;
    });
    while (!done) http.Poll();
    samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    // Only a request without an HTTP answer counts as failed; an error status still took a full
    // round trip.
    if (status == 0) {
      state.SkipWithError("request failed");
      break;
    }
  }
  Percentiles(state, samples, "request_");
}
// Arg 0 sends a GET without a body, Arg 1 a POST with one.
BENCHMARK(BM_MainThreadRequestReusingConnection)->Arg(0)->Arg(1)->Iterations(50)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
