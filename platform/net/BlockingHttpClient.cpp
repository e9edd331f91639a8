#include "platform/net/BlockingHttpClient.h"

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <unordered_set>

#include "platform/net/CurlTransfer.h"

namespace plat {

struct BlockingHttpClient::Impl {
  std::mutex mutex;
  bool closed = false;
  std::unordered_set<const CancelToken*> inFlight;  // of the sends running now
  std::array<std::mutex, CURL_LOCK_DATA_LAST> shareLocks;  // curl may hold one kind while taking another
  CURLSH* share = nullptr;

  Impl() {
    CurlTransfer::GlobalInit();
    share = curl_share_init();
    if (!share) return;
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Impl::Lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Impl::Unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  ~Impl() {
    if (share) curl_share_cleanup(share);
  }

  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<Impl*>(self)->shareLocks[static_cast<size_t>(data) % CURL_LOCK_DATA_LAST].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<Impl*>(self)->shareLocks[static_cast<size_t>(data) % CURL_LOCK_DATA_LAST].unlock();
  }
};

BlockingHttpClient::BlockingHttpClient() : impl_(std::make_unique<Impl>()) {}

BlockingHttpClient::~BlockingHttpClient() { Shutdown(); }

HttpResponse BlockingHttpClient::Send(HttpRequest request) {
  if (!request.cancel.cancellable()) request.cancel = CancelToken::New();
  const CancelToken token = request.cancel;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->closed) token.Cancel();
    else impl_->inFlight.insert(&token);
  }
  HttpResponse response;
  if (token.cancelled()) response.error = "aborted";
  else response = CurlTransfer(std::move(request)).Perform(impl_->share);
  std::lock_guard lock(impl_->mutex);
  impl_->inFlight.erase(&token);
  return response;
}

// Waits for nothing: each send notices its token at its next 50 ms slice. Sends must have
// returned before the client goes away (the owner joins its threads first).
void BlockingHttpClient::Shutdown() {
  std::lock_guard lock(impl_->mutex);
  impl_->closed = true;
  for (const CancelToken* token : impl_->inFlight) token->Cancel();
}

}  // namespace plat
