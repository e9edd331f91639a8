#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "TestServer.h"

namespace orq_server::test {
namespace {

namespace fs = std::filesystem;

struct WebFolder {
  WebFolder() {
    dir = fs::temp_directory_path() / ("orq-web-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* name : {"index.html", "spire-siege.js", "spire-siege.wasm", "spire-siege.data"})
      std::ofstream(dir / name) << name;
  }
  ~WebFolder() { fs::remove_all(dir); }
  fs::path dir;
};

// The threaded page starts only when cross-origin isolated, and browsers compile wasm
// streamed only as application/wasm; the API stays beside the files.
TEST(WebFilesTest, ServesThePageIsolatedWithItsContentTypesBesideTheApi) {
  WebFolder web;
  ServerOptions options = TestServer::HttpOptions();
  options.webDir = web.dir.string();
  TestServer ts(options);
  auto cli = ts.Client();
  const struct {
    const char* path;
    const char* type;
  } cases[] = {{"/", "text/html; charset=utf-8"},
               {"/spire-siege.js", "text/javascript"},
               {"/spire-siege.wasm", "application/wasm"},
               {"/spire-siege.data", "application/octet-stream"}};
  for (const auto& c : cases) {
    auto res = cli->Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "same-origin") << c.path;
    EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp") << c.path;
  }
  auto api = cli->Get("/api/time/utctime");
  ASSERT_TRUE(api);
  EXPECT_EQ(api->status, 200);
  auto missing = cli->Get("/nothing.js");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST(WebFilesTest, OptionNeedsAFolderWithThePage) {
  WebFolder web;
  EXPECT_EQ(ServerOptions::Parse({"--web", web.dir.string()}).webDir, web.dir.string());
  EXPECT_THROW(ServerOptions::Parse({"--web", (web.dir / "missing").string()}), std::invalid_argument);
  fs::remove(web.dir / "index.html");
  EXPECT_THROW(ServerOptions::Parse({"--web", web.dir.string()}), std::invalid_argument);
}

}  // namespace
}  // namespace orq_server::test
