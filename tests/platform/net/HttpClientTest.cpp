/*
 * Runs the polled client and the blocking send against loopback HTTP and HTTPS servers, covering
 * replies, errors, size caps, uploads, cancelling, shutdown, downloads, logging and certificate
 * checks. Send only starts a request; its callback runs inside Poll on the polling thread, so the
 * tests drive Poll through PollUntil, Run or a frame hook. The CA file is set by a static call
 * shared by both kinds of client, and the HTTPS tests reset it after each case.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/net/BlockingHttpClient.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/MainThread.h"
#include "platform/system/Log.h"
#include "tests/platform/net/TestServer.h"

namespace plat {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls like the frame loop does until `done` or a deadline.
template <class F>
bool PollUntil(HttpClient& c, F done, std::chrono::milliseconds limit = 5000ms) {
  auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    // Poll comes before the check, so a callback it runs is noticed in the same round.
    c.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  // Reached only at the limit. Passing a condition that is never true therefore polls for a fixed
  // time, which the cancel test uses to give an unwanted callback its chance.
  return false;
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsole(false); }

  // Sends and polls until the callback ran; fails the test on a hang.
  HttpResponse Run(HttpRequest req) {
    std::optional<HttpResponse> got;
    client.Send(std::move(req), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(PollUntil(client, [&] { return got.has_value(); })) << "no reply";
    // After a hang the caller gets a default response, so the test goes on with its other checks
    // instead of reading an empty optional.
    return got.value_or(HttpResponse{});
  }

  // Members are destroyed in reverse order, so the client goes before the server it talks to.
  test::TestServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, GetAndPostReachTheServer) {
  std::thread::id callbackThread;
  std::optional<HttpResponse> got;
  HttpRequest get;
  get.url = server.Url("/hello");
  client.Send(get, [&](const HttpResponse& r) {
    callbackThread = std::this_thread::get_id();
    got = r;
  });
  // Nothing runs until Poll, even once the server answered.
  ASSERT_TRUE(PollUntil(client, [&] { return server.handled() == 1; }, 5000ms) || server.handled() == 1);
  ASSERT_TRUE(PollUntil(client, [&] { return got.has_value(); }));
  // The callback must run on the thread that polls, not on one that does the transfer.
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "hi");
  EXPECT_EQ(got->error, "");
  EXPECT_EQ(got->Header("x-test"), "yes");

  HttpRequest post;
  post.method = "POST";
  post.url = server.Url("/echo");
  post.body = R"({"eventName":"level_log","ý":"ở"})";
  post.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer tok123"}};
  HttpResponse r = Run(post);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, post.body);
  auto seen = server.seen();
  // The indexing below needs both entries, so a shorter list ends the test here.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].contentType, "application/json");
  EXPECT_EQ(seen[1].authorization, "Bearer tok123");
  // Kept-alive connection reused for the second request.
  EXPECT_EQ(seen[0].remotePort, seen[1].remotePort);
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, StatusCodesAndErrorTexts) {
  struct Case { long status; const char* error; };
  // The texts are compared as prefixes. 600 has no standard reason phrase, so its row asks only
  // for the protocol and the number.
  for (Case c : {Case{200, ""}, Case{201, ""}, Case{400, "HTTP/1.1 400 Bad Request"}, Case{401, "HTTP/1.1 401 Unauthorized"},
                 Case{404, "HTTP/1.1 404 Not Found"}, Case{500, "HTTP/1.1 500 Internal Server Error"}, Case{600, "HTTP/1.1 600"}}) {
    HttpRequest req;
    req.url = server.Url("/status/" + std::to_string(c.status));
    HttpResponse r = Run(req);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.error.starts_with(c.error)) << c.status << ": " << r.error;
    EXPECT_NE(r.body.find("\"StatusCode\""), std::string::npos) << c.status;  // error bodies are kept
  }
}

TEST_F(HttpClientTest, NoReplyGivesStatusZero) {
  // The inner block destroys its server before the send, so the URL names a port that server no
  // longer serves.
  HttpRequest refused;
  {
    test::TestServer gone;
    refused.url = gone.Url("/hello");
  }
  HttpResponse r = Run(refused);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());

  HttpRequest slow;
  slow.url = server.Url("/slow");
  slow.timeoutSeconds = 0.3;
  auto start = Clock::now();
  r = Run(slow);
  EXPECT_EQ(r.status, 0);
  // Leaving out the first letter accepts both "Timeout" and "timeout".
  EXPECT_NE(r.error.find("imeout"), std::string::npos) << r.error;
  EXPECT_LT(Clock::now() - start, 2s);

  HttpRequest bad;
  bad.url = "file:///etc/passwd";  // only http and https
  r = Run(bad);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.body, "");
}

TEST_F(HttpClientTest, ResponseSizeCap) {
  struct Case { const char* path; size_t size; size_t cap; bool ok; };
  // The cap is inclusive: 1000 bytes under a cap of 1000 pass, 1001 do not. The second path
  // repeats this at 5000 and 5001.
  for (Case c : {Case{"/big", 1000, 1000, true}, Case{"/big", 1001, 1000, false},
                 Case{"/chunked", 5000, 5000, true}, Case{"/chunked", 5001, 5000, false}}) {
    HttpRequest req;
    req.url = server.Url(std::string(c.path) + "?n=" + std::to_string(c.size));
    req.maxResponseBytes = c.cap;
    HttpResponse r = Run(req);
    if (c.ok) {
      EXPECT_EQ(r.status, 200) << c.path << " " << c.size;
      EXPECT_EQ(r.body.size(), c.size);
    } else {
      EXPECT_EQ(r.status, 0) << c.path << " " << c.size;
      // A reply over the cap yields no partial body, and its 200 is replaced by status 0.
      EXPECT_EQ(r.body, "");
      EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
    }
  }
}

TEST_F(HttpClientTest, MultipartFormReachesTheServer) {
  HttpRequest req;
  req.url = server.Url("/upload");
  req.headers = {{"Content-Type", "application/json"}};  // dropped: the form sets its own
  // The explicit length keeps the zero byte and the two after it; a plain C string would end after
  // "PNG".
  std::string png("\x89PNG\0\1\2", 7);
  // Each part is name, content, file name and content type; the title leaves the last two empty.
  req.multipart = {{"title", "Lỗi", "", ""}, {"file", png, "shot.png", "image/png"}};
  HttpResponse r = Run(req);
  EXPECT_EQ(r.status, 200);
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  // The request never sets a method: having multipart parts is enough to make it a POST.
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_TRUE(seen[0].contentType.starts_with("multipart/form-data; boundary=")) << seen[0].contentType;
  ASSERT_EQ(seen[0].files.size(), 2u);
  // Parts are told apart by name, so their order does not matter.
  for (const auto& f : seen[0].files) {
    if (f.name == "title") {
      EXPECT_EQ(f.content, "Lỗi");
    } else {
      EXPECT_EQ(f.name, "file");
      EXPECT_EQ(f.filename, "shot.png");
      EXPECT_EQ(f.content_type, "image/png");
      EXPECT_EQ(f.content, png);
    }
  }
}

TEST_F(HttpClientTest, CancelMeansNoCallback) {
  int calls = 0;
  HttpRequest slow;
  slow.url = server.Url("/slow");
  uint64_t a = client.Send(slow, [&](const HttpResponse&) { ++calls; });
  // Finished but not yet delivered: cancel still wins.
  HttpRequest quick;
  quick.url = server.Url("/hello");
  uint64_t b = client.Send(quick, [&](const HttpResponse&) { ++calls; });
  ASSERT_NE(a, b);
  auto until = Clock::now() + 5s;
  while (server.handled() < 1 && Clock::now() < until) std::this_thread::sleep_for(2ms);
  // The server has handled the quick request; this leaves time for the reply to reach the client.
  // Without a Poll it stays undelivered.
  std::this_thread::sleep_for(50ms);
  client.Cancel(a);
  client.Cancel(b);
  client.Cancel(12345);  // unknown id: nothing
  PollUntil(client, [] { return false; }, 300ms);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(client.PendingCount(), 0u);

  // A callback may cancel another request that finished in the same frame; each of these two
  // cancels the other, so whichever comes first, exactly one runs.
  uint64_t first = 0, second = 0;
  int firstCalls = 0, secondCalls = 0;
  first = client.Send(quick, [&](const HttpResponse&) {
    ++firstCalls;
    client.Cancel(second);
  });
  second = client.Send(quick, [&](const HttpResponse&) {
    ++secondCalls;
    client.Cancel(first);
  });
  std::this_thread::sleep_for(300ms);  // let both finish before the next frame
  PollUntil(client, [&] { return firstCalls + secondCalls > 0; });
  // The loop above stops at the first callback, so polling goes on a little to catch a second one.
  PollUntil(client, [] { return false; }, 100ms);
  EXPECT_EQ(firstCalls + secondCalls, 1);
  // The cancelled one's result was already queued, which ended its work: ending it twice would
  // let a headless runner stop waiting for the next request in flight.
  EXPECT_EQ(MainThread::workInFlight(), 0);
}

TEST_F(HttpClientTest, HeadlessFrameWaitsForAReplyInFlight) {
  // Headless frames take microseconds; the runner must not race past a loopback reply.
  Engine::Get().Reset();
  HeadlessRunner runner;
  FrameHook hook = Engine::Get().AddHook(FramePhase::BeginFrame, [this] { client.Poll(); });
  std::optional<HttpResponse> got;
  HttpRequest quick;
  quick.url = server.Url("/hello");
  client.Send(quick, [&](const HttpResponse& r) { got = r; });
  // One frame only: the reply has to be delivered within it, so the runner must wait for work in
  // flight before the hook polls.
  runner.RunFrames(1);
  // The hook captures this test's fixture, while the engine outlives it.
  hook.Reset();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->status, 200);
  Engine::Get().Reset();
}

TEST_F(HttpClientTest, ShutdownWithSlowRequestIsQuickAndSilent) {
  int calls = 0;
  HttpRequest slow;
  slow.url = server.Url("/slow");
  client.Send(slow, [&](const HttpResponse&) { ++calls; });
  client.Send(slow, [&](const HttpResponse&) { ++calls; });
  auto until = Clock::now() + 5s;
  while (server.seen().size() < 2 && Clock::now() < until) std::this_thread::sleep_for(2ms);
  auto start = Clock::now();
  client.Shutdown();
  // The slow reply takes longer than this limit, so shutdown cannot have waited for it.
  EXPECT_LT(Clock::now() - start, 1s);
  // Any callback left in a queue would run here.
  client.Poll();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(client.PendingCount(), 0u);
  // Usable again afterwards.
  HttpRequest quick;
  quick.url = server.Url("/hello");
  EXPECT_EQ(Run(quick).status, 200);
}

TEST_F(HttpClientTest, ShutdownAbortsBlockingSenders) {
  HttpRequest slow;
  slow.url = server.Url("/slow");
  HttpResponse r;
  // SendBlocking is static and does not belong to this client, yet the client's Shutdown must end
  // it too.
  std::thread t([&] { r = HttpClient::SendBlocking(slow); });
  auto until = Clock::now() + 5s;
  while (server.seen().empty() && Clock::now() < until) std::this_thread::sleep_for(2ms);
  auto start = Clock::now();
  client.Shutdown();
  // The join comes before r is read, since the other thread writes it without a lock.
  t.join();
  EXPECT_LT(Clock::now() - start, 1500ms);
  EXPECT_EQ(r.status, 0);
}

TEST_F(HttpClientTest, SendBlockingFromBackgroundThread) {
  HttpRequest post;
  post.method = "POST";
  post.url = server.Url("/echo");
  post.body = "[1,2]";
  post.headers = {{"Content-Type", "application/json"}};
  HttpResponse r;
  std::thread([&] { r = HttpClient::SendBlocking(post); }).join();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "[1,2]");
  HttpRequest slow;
  slow.url = server.Url("/slow");
  slow.timeoutSeconds = 0.2;
  // This one runs on the test's own thread and ends by its 0.2 s timeout.
  EXPECT_EQ(HttpClient::SendBlocking(slow).status, 0);
}

TEST_F(HttpClientTest, DownloadToFileIsAtomic) {
  // The process id keeps test runs going on at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("plat-dl-" + std::to_string(::getpid()));
  // Neither directory exists yet, so the download has to create them.
  std::string path = (dir / "adinhouse" / "video.mp4").string();
  HttpRequest req;
  req.url = server.Url("/big?n=5000");
  req.downloadPath = path;
  HttpResponse r = Run(req);
  EXPECT_EQ(r.status, 200);
  // The bytes went to the file, so the body stays empty.
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(std::filesystem::file_size(path), 5000u);
  // A failed download keeps the old file and leaves no part file.
  HttpRequest missing;
  missing.url = server.Url("/status/404");
  missing.downloadPath = path;
  // A 404 carries a body, as the status test shows, and that body must not replace the 5000 bytes
  // already on disk.
  EXPECT_EQ(Run(missing).status, 404);
  HttpRequest tooBig = req;
  tooBig.maxResponseBytes = 100;
  EXPECT_EQ(Run(tooBig).status, 0);
  EXPECT_EQ(std::filesystem::file_size(path), 5000u);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir / "adinhouse")) files += e.is_regular_file();
  // Only the video itself may remain; a leftover part file would make this 2.
  EXPECT_EQ(files, 1);
  std::filesystem::remove_all(dir);
}

TEST_F(HttpClientTest, AuthorizationNeverLogged) {
  std::vector<std::string> lines;
  int id = Log::AddListener([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  HttpRequest req;
  req.method = "POST";
  req.url = server.Url("/echo");
  req.headers = {{"Authorization", "Bearer s3cr3t-token"}, {"Content-Type", "application/json"}};
  Run(req);
  // Called while the listener is still attached, so anything it logs is checked as well.
  std::string described = HttpClient::Describe(req);
  Log::RemoveListener(id);
  EXPECT_EQ(described.find("s3cr3t"), std::string::npos);
  // Other headers must still show, so leaving them all out would not pass.
  EXPECT_NE(described.find("Content-Type: application/json"), std::string::npos);
  // Without at least one line the loop below would pass without checking anything.
  EXPECT_FALSE(lines.empty());
  for (const auto& l : lines) EXPECT_EQ(l.find("s3cr3t"), std::string::npos) << l;
}

// HTTPS against a self-signed certificate made for 127.0.0.1 only.
class HttpsTest : public ::testing::Test {
 protected:
  // Runs once for all the HTTPS tests, since making an RSA key is slow. The key is left
  // unencrypted, so the server can load it without a passphrase.
  static void SetUpTestSuite() {
    dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                    ("plat-tls-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*dir);
    std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout '" + (*dir / "server.key").string() +
                      "' -out '" + (*dir / "server.crt").string() +
                      "' -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "openssl CLI needed";
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir);
    delete dir;
  }
  void SetUp() override {
    Log::SetConsole(false);
    // Each test gets a new server, so its seen list and redirect target start fresh, while the
    // certificate is shared.
    server = std::make_unique<test::TestServer>((*dir / "server.crt").string(), (*dir / "server.key").string());
  }
  // The setting outlives a test, and VerificationNeedsTheCaFile opens with a send that must fail
  // for lack of a CA file.
  void TearDown() override { HttpClient::SetCaFile(""); }
  static std::filesystem::path* dir;
  std::unique_ptr<test::TestServer> server;
};
std::filesystem::path* HttpsTest::dir = nullptr;

TEST_F(HttpsTest, VerificationNeedsTheCaFile) {
  HttpRequest req;
  req.url = server->Url("/hello", true);
  // The certificate is self-signed, so without the CA file nothing vouches for it and the send
  // must fail.
  HttpResponse r = HttpClient::SendBlocking(req);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;

  HttpClient::SetCaFile((*dir / "server.crt").string());
  r = HttpClient::SendBlocking(req);
  EXPECT_EQ(r.status, 200) << r.error;
  EXPECT_EQ(r.body, "hi");

  HttpClient client;  // the async path uses the same options
  std::optional<HttpResponse> got;
  client.Send(req, [&](const HttpResponse& x) { got = x; });
  ASSERT_TRUE(PollUntil(client, [&] { return got.has_value(); }));
  EXPECT_EQ(got->status, 200) << got->error;

  // Trusted CA, wrong host name: still refused.
  HttpRequest byName = req;
  byName.url = "https://localhost:" + std::to_string(server->port()) + "/hello";
  EXPECT_EQ(HttpClient::SendBlocking(byName).status, 0);

  // A CA file that cannot be read must fail the send, not turn verification off.
  HttpClient::SetCaFile("/no/such/file.crt");
  EXPECT_EQ(HttpClient::SendBlocking(req).status, 0);
}

TEST_F(HttpsTest, NoRedirectFromHttpsToPlainHttp) {
  HttpClient::SetCaFile((*dir / "server.crt").string());
  test::TestServer plain;
  server->redirectTarget = plain.Url("/hello");
  HttpRequest req;
  req.url = server->Url("/redirect", true);
  HttpResponse r = HttpClient::SendBlocking(req);
  EXPECT_EQ(r.status, 0) << r.error;
  // Status 0 alone could have other causes; the empty list shows that the plain server was never
  // asked.
  EXPECT_TRUE(plain.seen().empty());
  // The same redirect to an https address is followed, so it is the change of scheme that is
  // refused.
  server->redirectTarget = server->Url("/hello", true);
  r = HttpClient::SendBlocking(req);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hi");
}

// The background client keeps its TLS connection too: with the extra CA the handshake is paid once.
TEST_F(HttpsTest, BlockingSendsInARowReuseTheTlsConnection) {
  HttpClient::SetCaFile((*dir / "server.crt").string());
  BlockingHttpClient blocking;
  HttpRequest req;
  req.url = server->Url("/hello", true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(blocking.Send(req).status, 200);
  // One client port over three sends means one connection, and so one handshake.
  std::set<int> ports;
  for (const auto& seen : server->seen()) ports.insert(seen.remotePort);
  EXPECT_EQ(ports.size(), 1u);
}

}  // namespace
}  // namespace plat
