// The blocking send of a pool thread over libcurl (the browser build has its own in web/).
#include <curl/curl.h>

#include <string>

#include "platform/net/CurlReachability.h"
#include "platform/net/CurlSendOnce.h"
#include "sdk/core/BackgroundSender.h"

namespace orq {

namespace {

struct Transfer {
  const std::atomic<bool>* stop;
  std::string body;
  size_t maxBytes;
  bool tooLarge = false;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

}  // namespace

void BackgroundSender::OpenTransport() {
  share_ = curl_share_init();
  if (share_) {
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &BackgroundSender::LockShare);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &BackgroundSender::UnlockShare);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
}

// Every transfer has ended: the cached connections close here.
void BackgroundSender::CloseTransport() {
  if (share_) curl_share_cleanup(share_);
  share_ = nullptr;
}

static_assert(CURL_LOCK_DATA_LAST <= 8, "a lock per kind of shared data");

// curl may hold one kind of data while it takes another: a lock per kind.
void BackgroundSender::LockShare(void*, int data, int, void* self) {
  static_cast<BackgroundSender*>(self)->shareLocks_[static_cast<size_t>(data) % 8].lock();
}
void BackgroundSender::UnlockShare(void*, int data, void* self) {
  static_cast<BackgroundSender*>(self)->shareLocks_[static_cast<size_t>(data) % 8].unlock();
}

plat::HttpResponse BackgroundSender::SendBlocking(const plat::HttpRequest& request) {
  plat::HttpResponse response;
  if (stopping_) {
    response.error = "Request aborted";
    return response;
  }
  std::string caFile;
  {
    std::lock_guard lock(mutex_);
    caFile = caFile_;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "HTTP client unavailable";
    return response;
  }
  Transfer transfer{&stopping_, {}, request.maxResponseBytes};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method == "POST" || !request.body.empty()) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (share_) curl_easy_setopt(curl, CURLOPT_SHARE, share_);
  // Reuse only connections idle for less than a second: servers close idle ones (the reference
  // backend after 2 s), and a batch sent into a connection closing just then is not sent again.
  curl_easy_setopt(curl, CURLOPT_MAXAGE_CONN, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  plat::CurlSendOnce sendOnce;
  sendOnce.Attach(curl);
  // A multi handle polled in short slices, so Shutdown aborts within ~50 ms
  // (the progress callback alone may wait a second between calls).
  CURLcode rc = CURLE_OK;
  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, curl);
  int running = 1;
  while (running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      rc = CURLE_FAILED_INIT;
      break;
    }
    if (!running) break;
    if (stopping_) {
      rc = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  if (running == 0) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE) rc = msg->data.result;
  }
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  plat::ReportReachability(rc, status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (rc == CURLE_OK) {
    response.status = status;
    response.body = std::move(transfer.body);
  } else if (transfer.tooLarge) {
    response.error = "Response body larger than " + std::to_string(request.maxResponseBytes) + " bytes";
  } else if (sendOnce.refused()) {
    response.error = plat::CurlSendOnce::kError;
  } else if (stopping_) {
    response.error = "Request aborted";
  } else {
    response.error = curl_easy_strerror(rc);
  }
  return response;
}

}  // namespace orq
