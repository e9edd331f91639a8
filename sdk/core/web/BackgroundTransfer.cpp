// The blocking send of a pool thread in the browser: a synchronous fetch on that worker
// thread. A fetch cannot be interrupted, so Shutdown stops the jobs that have not started;
// the request's time-out bounds the one in flight.
#include "sdk/core/BackgroundSender.h"

namespace orq {

// The browser keeps its own connections.
void BackgroundSender::OpenTransport() {}
void BackgroundSender::CloseTransport() {}
void BackgroundSender::LockShare(void*, int, int, void*) {}
void BackgroundSender::UnlockShare(void*, int, void*) {}

plat::HttpResponse BackgroundSender::SendBlocking(const plat::HttpRequest& request) {
  if (stopping_) {
    plat::HttpResponse response;
    response.error = "Request aborted";
    return response;
  }
  plat::HttpRequest r = request;
  r.followRedirects = false;
  plat::HttpResponse response = plat::HttpClient::SendBlocking(r);
  if (stopping_) {
    response = {};
    response.error = "Request aborted";
  }
  return response;
}

}  // namespace orq
