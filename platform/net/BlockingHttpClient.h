#pragma once
// The HTTP client of background threads: Send blocks the calling thread until the reply, with
// the options and the CA file of HttpClient. Sends from any number of threads share one
// connection cache (and TLS sessions), so requests in a row reuse a connection. Shutdown
// aborts every send in flight within about 50 ms and refuses later ones; a single request is
// aborted through its own HttpRequest::cancel.
#include <memory>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace plat {

class BlockingHttpClient {
 public:
  BlockingHttpClient();
  ~BlockingHttpClient();  // Shutdown(); the cached connections close here
  BlockingHttpClient(const BlockingHttpClient&) = delete;
  BlockingHttpClient& operator=(const BlockingHttpClient&) = delete;

  // Never on the main thread. Status 0 "aborted" once cancelled or shut down.
  HttpResponse Send(HttpRequest request);
  void Shutdown();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
