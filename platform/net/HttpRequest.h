#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// Lets another thread abort a request: copies share one flag. A default token is never
// cancelled and costs nothing; New() makes one that can be.
class CancelToken {
 public:
  static CancelToken New() {
    CancelToken t;
    t.flag_ = std::make_shared<std::atomic<bool>>(false);
    return t;
  }
  void Cancel() const {
    if (flag_) flag_->store(true);
  }
  bool cancelled() const { return flag_ && flag_->load(std::memory_order_relaxed); }
  bool cancellable() const { return flag_ != nullptr; }

 private:
  std::shared_ptr<std::atomic<bool>> flag_;
};

struct HttpRequest {
  std::string method = "GET";  // GET, POST, HEAD, or any other verb (sent as is)
  std::string url;             // http:// or https:// only
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // raw body; sent when non-empty (POST always sends one, possibly empty)
  // multipart/form-data when non-empty: then the method is POST, `body` is ignored and a
  // Content-Type header of the caller is dropped (the form sets its own with the boundary).
  // A part with a fileName is a file part whose bytes are `value`.
  struct Part {
    std::string name, value, fileName, contentType;
  };
  std::vector<Part> multipart;
  double connectTimeoutSeconds = 10, timeoutSeconds = 30;  // both apply to every transfer
  size_t maxResponseBytes = 8 << 20;  // larger bodies are cut off and fail (status 0)
  // When set, the body is written to this file instead of HttpResponse::body: to a temp file
  // next to it, renamed over it only when the transfer succeeded with a status below 400.
  std::string downloadPath;
  bool followRedirects = true;  // at most 10; an https request never follows to plain http
  // Offers gzip/brotli/zstd; off where replies are tiny and compressing them costs the server more.
  bool acceptCompressed = true;
  // A cancelled blocking send ends within about 50 ms with status 0 "aborted".
  CancelToken cancel;
};

}  // namespace plat
