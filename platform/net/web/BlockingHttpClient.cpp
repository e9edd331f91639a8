// Background sends in the browser: a synchronous fetch on the worker thread. A fetch cannot be
// interrupted, so a cancel or Shutdown refuses the sends that have not started and discards the
// reply of the one in flight, whose own time-out bounds it. The browser keeps the connections.
#include "platform/net/BlockingHttpClient.h"

#include <atomic>

#include "platform/net/HttpClient.h"

namespace plat {

struct BlockingHttpClient::Impl {
  std::atomic<bool> closed{false};
};

BlockingHttpClient::BlockingHttpClient() : impl_(std::make_unique<Impl>()) {}

BlockingHttpClient::~BlockingHttpClient() { Shutdown(); }

HttpResponse BlockingHttpClient::Send(HttpRequest request) {
  HttpResponse response;
  if (!impl_->closed && !request.cancel.cancelled()) response = HttpClient::SendBlocking(request);
  if (impl_->closed || request.cancel.cancelled()) {
    response = {};
    response.error = "aborted";
  }
  return response;
}

void BlockingHttpClient::Shutdown() { impl_->closed = true; }

}  // namespace plat
