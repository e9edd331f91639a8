#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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
  // NAME.gz beside NAME, as the build makes them.
  std::string Gzip(const std::string& name) const {
    std::string cmd = "gzip -9 -n -k -f '" + (dir / name).string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return Read(name + ".gz");
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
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

// The page is some 12 MB as built and a third of that gzipped: clients that accept gzip get
// the build's .gz forms as they are (never compressed twice, text types included); others,
// and every file whose .gz is missing or older than the file, get the file itself.
TEST(WebFilesTest, ServesTheGzipFormsToClientsThatAcceptThem) {
  WebFolder web;
  const std::string wasm(200'000, 'w');
  std::ofstream(web.dir / "spire-siege.wasm") << wasm;
  const std::string js = "var Module = {};\n" + std::string(50'000, ';');
  std::ofstream(web.dir / "spire-siege.js") << js;
  const std::string wasmGz = web.Gzip("spire-siege.wasm");
  const std::string jsGz = web.Gzip("spire-siege.js");
  const std::string htmlGz = web.Gzip("index.html");
  web.Gzip("spire-siege.data");
  // The data file was rebuilt after its .gz was made.
  fs::last_write_time(web.dir / "spire-siege.data.gz", fs::last_write_time(web.dir / "spire-siege.data") - std::chrono::seconds(10));

  ServerOptions options = TestServer::HttpOptions();
  options.webDir = web.dir.string();
  TestServer ts(options);
  const struct {
    const char* path;
    const char* acceptEncoding;
    std::string body;  // as it comes over the wire
    const char* encoding;
  } cases[] = {
      {"/spire-siege.wasm", "gzip, deflate, br", wasmGz, "gzip"},
      {"/spire-siege.js", "gzip, deflate, br", jsGz, "gzip"},
      {"/", "gzip", htmlGz, "gzip"},
      {"/spire-siege.wasm", "", wasm, ""},
      {"/spire-siege.wasm", "identity", wasm, ""},
      {"/spire-siege.data", "gzip", "spire-siege.data", ""},  // stale .gz
      {"/api/time/utctime", "gzip", "", nullptr},  // the API as before
  };
  for (const auto& c : cases) {
    auto cli = ts.Client();
    cli->set_decompress(false);
    httplib::Headers headers;
    if (*c.acceptEncoding) headers.emplace("Accept-Encoding", c.acceptEncoding);
    auto res = cli->Get(c.path, headers);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    if (!c.encoding) continue;
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding) << c.path << " " << c.acceptEncoding;
    EXPECT_TRUE(res->body == c.body) << c.path << " " << c.acceptEncoding << ": " << res->body.size() << " bytes";
    EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding") << c.path;
    // Browsers compile wasm as it streams in only when its one type says application/wasm.
    EXPECT_EQ(res->get_header_value_count("Content-Type"), 1u) << c.path << " " << c.acceptEncoding;
  }
  // A client that decompresses reads the file itself.
  auto res = ts.Client()->Get("/spire-siege.js", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(res);
  EXPECT_TRUE(res->body == js);
}

// Served once without isolation, the page must fall back to its single-threaded form.
TEST(WebFilesTest, CanServeThePageWithoutIsolation) {
  WebFolder web;
  EXPECT_FALSE(ServerOptions::Parse({"--web", web.dir.string(), "--web-no-isolation"}).webIsolated);
  ServerOptions options = TestServer::HttpOptions();
  options.webDir = web.dir.string();
  options.webIsolated = false;
  TestServer ts(options);
  auto res = ts.Client()->Get("/spire-siege.js");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/javascript");
  EXPECT_FALSE(res->has_header("Cross-Origin-Opener-Policy"));
  EXPECT_FALSE(res->has_header("Cross-Origin-Embedder-Policy"));
}

TEST(WebFilesTest, OptionNeedsAFolderWithThePage) {
  WebFolder web;
  EXPECT_EQ(ServerOptions::Parse({"--web", web.dir.string()}).webDir, web.dir.string());
  EXPECT_TRUE(ServerOptions::Parse({"--web", web.dir.string()}).webIsolated);
  EXPECT_THROW(ServerOptions::Parse({"--web", (web.dir / "missing").string()}), std::invalid_argument);
  fs::remove(web.dir / "index.html");
  EXPECT_THROW(ServerOptions::Parse({"--web", web.dir.string()}), std::invalid_argument);
}

}  // namespace
}  // namespace orq_server::test
