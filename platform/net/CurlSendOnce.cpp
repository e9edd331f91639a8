#include "platform/net/CurlSendOnce.h"

#include <string>

#include "platform/system/Log.h"

namespace plat {

void CurlSendOnce::Attach(CURL* easy) {
  easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlSendOnce::OnPreRequest);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
}

// Runs before every request line goes out: the first one, each redirect and each re-send.
// A redirect follows a reply, so header bytes have arrived since the last send; curl's own
// re-send happens only when nothing arrived.
int CurlSendOnce::OnPreRequest(void* p, char*, char*, int, int) {
  auto* self = static_cast<CurlSendOnce*>(p);
  long headerBytes = 0;
  curl_easy_getinfo(self->easy_, CURLINFO_HEADER_SIZE, &headerBytes);
  if (self->sent_ && headerBytes == self->headerBytesAtSend_) {
    self->refused_ = true;
    char* url = nullptr;
    curl_easy_getinfo(self->easy_, CURLINFO_EFFECTIVE_URL, &url);
    Log::Warning(std::string("HTTP: ") + (url ? url : "?") + ": " + kError);
    return CURL_PREREQFUNC_ABORT;
  }
  self->sent_ = true;
  self->headerBytesAtSend_ = headerBytes;
  return CURL_PREREQFUNC_OK;
}

}  // namespace plat
