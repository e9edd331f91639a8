// Fuzzes the backend's request handling in memory: httplib's request parser,
// the route pipeline (faults, tokens) and every handler, through
// OrqServer::Answer, the same path socket requests take.
//
// Input: byte 0 picks a route, byte 1 holds flags, then the path tail (up to
// the first '\n', for ids and queries) and the body. Flag kRaw sends the rest
// as a whole HTTP request instead, with "$T" replaced by a valid token.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/OrqServer.h"
#include "server/TextFile.h"

namespace {

struct Route {
  const char* method;
  const char* path;
};

constexpr Route kRoutes[] = {
    {"GET", "/api/config?appId=demo&deviceId=d&platform=1"},
    {"POST", "/api/auth/login"},
    {"POST", "/api/auth/sdk/login"},
    {"GET", "/api/time/utctime"},
    {"POST", "/api/analytic/log/eventbatch"},
    {"POST", "/api/analytic/log/event/batch"},
    {"POST", "/api/user/set"},
    {"GET", "/api/user/properties?fields="},
    {"GET", "/api/user/inviteCode"},
    {"GET", "/api/user/inviteCount"},
    {"GET", "/api/user/inviteLink"},
    {"GET", "/api/user/log/referrer?referrer="},
    {"POST", "/api/app/getUpdate"},
    {"POST", "/api/bugs/log"},
    {"POST", "/api/sendy/subscribe/"},
    {"GET", "/api/sendy/unsubscribe/"},
    {"GET", "/api/sendy/subscribers/delete/"},
    {"GET", "/api/sendy/subscribers/status/"},
    {"GET", "/api/leaderboard/global"},
    {"GET", "/api/leaderboard/country"},
    {"POST", "/api/leaderboard/update"},
    {"GET", "/api/leaderboardseason/events"},
    {"GET", "/api/leaderboardseason/finishes"},
    {"GET", "/api/leaderboardseason/leaderboard?eventId="},
    {"POST", "/api/leaderboardseason/update"},
    {"GET", "/api/leaderboardseason/claim/"},
    {"GET", "/api/sdk/ranking/events?rankingType="},
    {"POST", "/api/sdk/ranking/updatescore?rankingType="},
    {"POST", "/api/sdk/ranking/leaderboard/"},
    {"GET", "/api/sdk/ranking/claim/"},
    {"GET", "/api/sdk/ranking/finishes?rankingType="},
    {"GET", "/api/mail/count/all"},
    {"GET", "/api/mail/all?lang="},
    {"GET", "/api/mail/read/"},
    {"GET", "/api/mail/use/"},
    {"GET", "/api/mail/processInput/"},
    {"GET", "/api/mail/activated/"},
    {"POST", "/api/mail/delete"},
    {"GET", "/api/ads/request"},
    {"GET", "/api/ads/load?type="},
    {"POST", "/api/ads/interact"},
    {"GET", "/api/ads/getAdSource?type="},
    {"GET", "/api/ads/media/"},
};

enum Flags : std::uint8_t {
  kNoToken = 1,
  kOtherMethod = 2,  // GET for a POST route and the other way round
  kRaw = 4,
  kMultipart = 8,    // the body as multipart/form-data with a fixed boundary
};

// Rebuilt now and then so the in-memory database cannot grow without end.
constexpr int kRunsPerServer = 20'000;

std::unique_ptr<orq_server::OrqServer> server;
std::string token;
int runs = 0;

std::string BodyOf(const std::string& reply) {
  const auto end = reply.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

void StartServer() {
  orq_server::ServerOptions options;
  options.https = false;
  options.port = 0;
  options.admin = false;  // fault rules could add latency that stalls the fuzzer
  server = std::make_unique<orq_server::OrqServer>(options);
  const auto seed = std::filesystem::path(__FILE__).parent_path() / "../../../server/dev-seed.json";
  std::error_code ec;
  if (std::filesystem::exists(seed, ec)) server->ApplySeed(orq_server::TextFile::Read(seed.string()));
  const std::string login =
      R"({"appId":"demo","deviceId":"fuzz","version":"1.0.0","os":1,"pkName":"p","sdkVersion":"1"})";
  const std::string reply = server->Answer("POST /api/auth/login HTTP/1.1\r\nHost: fuzz\r\n"
                                           "Content-Type: application/json\r\nContent-Length: " +
                                           std::to_string(login.size()) + "\r\n\r\n" + login);
  const auto j = nlohmann::json::parse(BodyOf(reply), nullptr, false);
  token = j.is_object() && j.contains("accessToken") && j["accessToken"].is_string()
              ? j["accessToken"].get<std::string>()
              : std::string();
  if (token.empty()) __builtin_trap();  // the harness would fuzz nothing behind the login
}

std::string Request(const Route& route, std::uint8_t flags, std::string_view tail, std::string_view body) {
  std::string method = route.method;
  if (flags & kOtherMethod) method = method == "GET" ? "POST" : "GET";
  std::string contentType = "application/json";
  std::string content(body);
  if (flags & kMultipart) {
    contentType = "multipart/form-data; boundary=fz";
    content = "--fz\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nfuzz\r\n"
              "--fz\r\nContent-Disposition: form-data; name=\"bugContent\"\r\n\r\n" + content +
              "\r\n--fz\r\nContent-Disposition: form-data; name=\"files\"; filename=\"a/b.txt\"\r\n\r\n" +
              content + "\r\n--fz--\r\n";
  }
  std::string raw = method + " " + route.path + std::string(tail) + " HTTP/1.1\r\nHost: fuzz\r\n";
  if (!(flags & kNoToken)) raw += "Authorization: Bearer " + token + "\r\n";
  if (method == "POST" || !content.empty()) {
    raw += "Content-Type: " + contentType + "\r\nContent-Length: " + std::to_string(content.size()) + "\r\n";
  }
  return raw + "\r\n" + content;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartServer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  if (!server || ++runs % kRunsPerServer == 0) StartServer();
  const Route& route = kRoutes[data[0] % std::size(kRoutes)];
  const std::uint8_t flags = data[1];
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

  std::string request;
  if (flags & kRaw) {
    request.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest.compare(i, 2, "$T") == 0) {
        request += token;
        ++i;
      } else {
        request += rest[i];
      }
    }
  } else {
    const auto newline = rest.find('\n');
    const std::string_view tail = newline == std::string_view::npos ? rest : rest.substr(0, newline);
    const std::string_view body = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    request = Request(route, flags, tail, body);
  }
  server->Answer(request);
  server->Reset();  // faults, request log and events stay per input
  return 0;
}
