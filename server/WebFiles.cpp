#include "server/WebFiles.h"

#include <httplib.h>

#include <stdexcept>

namespace orq_server {

void WebFiles::Mount(httplib::Server& http, const std::string& dir) {
  http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  http.set_file_extension_and_mimetype_mapping("js", "text/javascript");
  http.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  http.set_file_extension_and_mimetype_mapping("html", "text/html; charset=utf-8");
  httplib::Headers headers = {
      {"Cross-Origin-Opener-Policy", "same-origin"},
      {"Cross-Origin-Embedder-Policy", "require-corp"},
      {"Cross-Origin-Resource-Policy", "same-origin"},
      // A new build must reach the phone at once.
      {"Cache-Control", "no-cache"},
  };
  if (!http.set_mount_point("/", dir, headers)) throw std::runtime_error("--web: cannot serve the folder " + dir);
}

}  // namespace orq_server
