#include "server/WebFiles.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace orq_server {

namespace {

namespace fs = std::filesystem;

bool AcceptsGzip(const httplib::Request& req) {
  // Good enough for browsers, which never send "gzip;q=0".
  return req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
}

// The gzip form of the file a request was answered with, when there is one at least as new.
std::shared_ptr<std::string> GzipForm(const fs::path& dir, const std::string& path) {
  std::string rel = path.empty() || path.back() == '/' ? path + "index.html" : path;
  fs::path plain = dir / fs::path(rel).relative_path();
  fs::path gz = plain;
  gz += ".gz";
  std::error_code ec;
  auto gzTime = fs::last_write_time(gz, ec);
  if (ec || !fs::is_regular_file(gz, ec)) return nullptr;
  auto plainTime = fs::last_write_time(plain, ec);
  // A stale one (the file was rebuilt without it) would serve the old build.
  if (ec || gzTime < plainTime) return nullptr;
  std::ifstream in(gz, std::ios::binary);
  auto body = std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? nullptr : body;
}

}  // namespace

void WebFiles::Mount(httplib::Server& http, const std::string& dir, bool isolated) {
  http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  http.set_file_extension_and_mimetype_mapping("js", "text/javascript");
  http.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  http.set_file_extension_and_mimetype_mapping("html", "text/html; charset=utf-8");
  httplib::Headers headers = {
      // A new build must reach the phone at once.
      {"Cache-Control", "no-cache"},
      {"Vary", "Accept-Encoding"},
  };
  if (isolated) {
    headers.emplace("Cross-Origin-Opener-Policy", "same-origin");
    headers.emplace("Cross-Origin-Embedder-Policy", "require-corp");
    headers.emplace("Cross-Origin-Resource-Policy", "same-origin");
  }
  if (!http.set_mount_point("/", dir, headers)) throw std::runtime_error("--web: cannot serve the folder " + dir);
  http.set_file_request_handler([root = fs::path(dir)](const httplib::Request& req, httplib::Response& res) {
    if (res.status != 200 || !AcceptsGzip(req)) return;
    auto gz = GzipForm(root, req.path);
    if (!gz) return;
    // Through a content provider, which the server sends as it is: a body would be
    // compressed once more for text types.
    std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");  // the provider sets it: one header, not two
    res.body.clear();
    res.set_header("Content-Encoding", "gzip");
    res.set_content_provider(gz->size(), type.c_str(), [gz](size_t offset, size_t length, httplib::DataSink& sink) {
      sink.write(gz->data() + offset, length);
      return true;
    });
  });
}

}  // namespace orq_server
