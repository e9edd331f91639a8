#pragma once
// One transfer: a curl easy handle set up from an HttpRequest with the options every request
// gets (time-outs, TLS verification, protocol limits, size cap), plus the response being built.
// Internal to plat_net: used by HttpClient's worker (multi) and by the blocking sends.
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace plat {

// libcurl sends a request again on a fresh connection when a reused connection closes before
// any reply byte, though the server may already have acted on the first copy (a score posted
// twice). Attached to an easy handle, this stops that second send so the transfer fails and the
// caller decides about a retry. Connections are still reused and redirects still followed.
class CurlSendOnce {
 public:
  static constexpr const char* kError = "connection closed before any reply; the request was not sent again";

  // This object must outlive the transfer of `easy`.
  void Attach(CURL* easy);
  // The transfer ended with CURLE_ABORTED_BY_CALLBACK because a re-send was stopped.
  bool refused() const { return refused_; }

 private:
  static int OnPreRequest(void* self, char*, char*, int, int);

  CURL* easy_ = nullptr;
  bool sent_ = false;
  long headerBytesAtSend_ = 0;
  bool refused_ = false;
};

class CurlTransfer {
 public:
  explicit CurlTransfer(HttpRequest req);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CURL* easy() const { return easy_; }
  const HttpRequest& request() const { return req_; }
  // Builds the response from curl's result; finishes (or discards) the download file.
  HttpResponse Finish(CURLcode code);
  // Runs the transfer on this thread until it ends, is cancelled or AbortBlocking() is called;
  // with a share, over its cached connections.
  HttpResponse Perform(CURLSH* share = nullptr);

  // Blocking transfers started before the last AbortBlocking() stop at their next progress tick.
  static void AbortBlocking();
  static void GlobalInit();
  // Extra CA certificates (PEM) trusted on top of the system ones; "" to clear.
  static void SetCaFile(const std::string& path);
  // What SetCaFile set up: the extra file and the system's CA folder, or both joined in one bundle.
  struct CaTrust {
    std::string file, dir, bundle;
  };

 private:
  static size_t OnBody(char* data, size_t size, size_t n, void* self);
  static size_t OnHeader(char* data, size_t size, size_t n, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  void Setup();
  bool Stopped() const;
  bool Accept(size_t bytes);
  void CloseDownload(bool keep);

  HttpRequest req_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  curl_mime* mime_ = nullptr;
  std::shared_ptr<const CaTrust> caTrust_;
  HttpResponse resp_;
  std::string statusLine_;
  size_t received_ = 0;
  bool tooLarge_ = false;
  bool writeFailed_ = false;
  std::FILE* file_ = nullptr;
  std::string tmpPath_;
  unsigned abortEpoch_ = 0;
  CurlSendOnce sendOnce_;
  char errbuf_[CURL_ERROR_SIZE] = {};
  std::chrono::steady_clock::time_point started_;
};

}  // namespace plat
