#pragma once
// libcurl sends a request again on a fresh connection when a reused connection closes before
// any reply byte, though the server may already have acted on the first copy (a score posted
// twice). Attached to an easy handle, this stops that second send so the transfer fails and the
// caller decides about a retry. Connections are still reused and redirects still followed.
#include <curl/curl.h>

namespace plat {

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

}  // namespace plat
