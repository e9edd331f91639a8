/*
 * Turns one HttpRequest into a configured curl easy handle, and curl's outcome into an
 * HttpResponse. The constructor does all the setup; then either Perform drives the handle on the
 * calling thread or a caller's multi handle does, and both ways end in Finish. In between, curl
 * calls OnHeader, OnBody and OnProgress with the object's address, so the object must stay alive
 * until the handle has left its multi. The CA trust and the abort counter are shared by the whole
 * process, and each transfer takes a snapshot of both when it is built.
 */
#include "platform/net/CurlTransfer.h"

#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/net/Network.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/FileReader.h"
#include "platform/system/Log.h"
#include "platform/system/Text.h"

namespace plat {
namespace {

// A transfer stores this value when built and stops once the two differ. Built at 3, it stops when
// AbortBlocking makes it 4; one built afterwards stores 4 and runs, so nothing has to be reset.
std::atomic<unsigned> abortEpoch{0};
// Guards the pointer only. What it points to is not changed once published, so a transfer reads
// its own copy without the lock.
std::mutex caMutex;
std::shared_ptr<const CurlTransfer::CaTrust> caTrust;  // null: curl's defaults (the system CAs)

std::optional<std::string> ReadFile(const std::string& path) {
  try {
    return FileReader::ReadCapped(path);
  } catch (const std::runtime_error&) {
    // Keeps an unreadable file apart from an empty one, which comes back as an engaged optional.
    return std::nullopt;
  }
}

bool HasHeader(const HttpRequest& r, const char* name) {
  for (const auto& [k, v] : r.headers)
    if (strcasecmp(k.c_str(), name) == 0) return true;
  return false;
}

// What a finished transfer says about the network (see Network).
void ReportReachability(CURLcode code, long status) {
  // Only failures to resolve or connect count against the network. A time-out or TLS error without
  // a status reports nothing either way.
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      Network::ReportConnectFailed();
      return;
    default:
      // Any reply, even an error status, came from the host: the network is there.
      if (status > 0) Network::ReportConnected();
  }
}

}  // namespace

void CurlSendOnce::Attach(CURL* easy) {
  // The callback is not given the easy handle, so it is kept here for the getinfo calls.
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
  // The first send passes with sent_ false and stores 0. After a redirect reply with 300 header
  // bytes, 300 differs from 0 and the next send passes; a re-send after silence finds 0 again and
  // is refused.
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

void CurlTransfer::GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void CurlTransfer::AbortBlocking() { ++abortEpoch; }

// The system CAs stay trusted. Where curl knows the system's hashed CA folder, OpenSSL looks a
// CA up there when a handshake needs it; only without one is the whole system bundle joined to
// the extra file and parsed at every new connection.
void CurlTransfer::SetCaFile(const std::string& path) {
  std::shared_ptr<CaTrust> trust;
  if (!path.empty()) {
    auto extra = ReadFile(path);
    // On a failed read trust stays null, so an extra CA set earlier is dropped too.
    if (!extra) {
      Log::Error("HttpClient: cannot read CA file " + path + "; only the system CAs are trusted");
    } else {
      trust = std::make_shared<CaTrust>();
      const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
      std::error_code ec;
      if (info && info->capath && std::filesystem::is_directory(info->capath, ec)) {
        trust->file = path;
        trust->dir = info->capath;
      } else {
        std::string systemPath = info && info->cainfo ? info->cainfo : "/etc/ssl/certs/ca-certificates.crt";
        std::string all = ReadFile(systemPath).value_or("");
        // Without the newline, the last END line of the system bundle and the first BEGIN line of
        // the extra file would merge and spoil the PEM.
        if (!all.empty() && all.back() != '\n') all += '\n';
        trust->bundle = std::move(all) + *extra;
      }
    }
  }
  // The files are read before locking, so new transfers don't wait for the disk. Running ones keep
  // the old trust alive through their shared_ptr.
  std::lock_guard lock(caMutex);
  caTrust = std::move(trust);
}

CurlTransfer::CurlTransfer(HttpRequest req) : req_(std::move(req)) {
  GlobalInit();
  {
    std::lock_guard lock(caMutex);
    caTrust_ = caTrust;
  }
  // An AbortBlocking() from here on stops this transfer, even if it comes before Perform.
  abortEpoch_ = abortEpoch.load();
  started_ = std::chrono::steady_clock::now();
  easy_ = curl_easy_init();
  // If curl gave no handle, easy_ stays null and Finish reports that as the error.
  if (easy_) Setup();
}

CurlTransfer::~CurlTransfer() {
  // Discards a download that Finish never completed; after Finish this does nothing.
  CloseDownload(false);
  // The handle goes first because it still refers to the MIME parts and the header list.
  if (easy_) curl_easy_cleanup(easy_);
  if (mime_) curl_mime_free(mime_);
  if (headers_) curl_slist_free_all(headers_);
}

void CurlTransfer::Setup() {
  CURL* e = easy_;
  curl_easy_setopt(e, CURLOPT_URL, req_.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  bool https = req_.url.size() >= 8 && strncasecmp(req_.url.c_str(), "https://", 8) == 0;
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, req_.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  // Keeps curl from using signals for time-outs, which would disturb a process with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // A request is never sent twice, so reuse only connections idle for less than a second:
  // one the server is closing just then would fail the request.
  curl_easy_setopt(e, CURLOPT_MAXAGE_CONN, 1L);
  // curl writes into this member during the transfer; Finish appends the text to the error.
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf_);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req_.connectTimeoutSeconds * 1000));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(req_.timeoutSeconds * 1000));
  // TLS: peer and host always verified; an extra CA only adds trust.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate matches the host name.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (caTrust_ && !caTrust_->dir.empty()) {
    // The extra file takes the place of curl's default CA file, so the system CAs have to come
    // from the folder.
    curl_easy_setopt(e, CURLOPT_CAINFO, caTrust_->file.c_str());
    curl_easy_setopt(e, CURLOPT_CAPATH, caTrust_->dir.c_str());
  } else if (caTrust_) {
    // The blob also replaces the default CA file, which is why the bundle contains the system CAs.
    curl_blob blob{const_cast<char*>(caTrust_->bundle.data()), caTrust_->bundle.size(), CURL_BLOB_COPY};
    curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
  }
  if (req_.acceptCompressed) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the size cap counts decoded bytes
  std::string agent = "SpireSiege/" + DeviceInfo::AppVersion() + " (" + DeviceInfo::PlatformName() + ")";
  curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());  // copied by curl

  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
  // curl skips the progress callback unless this is 0.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  sendOnce_.Attach(e);

  bool multipart = !req_.multipart.empty();
  for (const auto& [k, v] : req_.headers) {
    // curl must write this header itself, since it carries the boundary between the parts.
    if (multipart && strcasecmp(k.c_str(), "Content-Type") == 0) continue;
    std::string line = v.empty() ? k + ";" : k + ": " + v;  // "Name;" sends an empty header
    headers_ = curl_slist_append(headers_, line.c_str());
  }
  if (!HasHeader(req_, "Expect")) headers_ = curl_slist_append(headers_, "Expect:");  // no 100-continue wait
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers_);

  if (multipart) {
    mime_ = curl_mime_init(e);
    for (const auto& p : req_.multipart) {
      curl_mimepart* part = curl_mime_addpart(mime_);
      curl_mime_name(part, p.name.c_str());
      curl_mime_data(part, p.value.data(), p.value.size());
      // Only labels the part; the content is the value above and no file is opened.
      if (!p.fileName.empty()) curl_mime_filename(part, p.fileName.c_str());
      if (!p.contentType.empty()) curl_mime_type(part, p.contentType.c_str());
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, mime_);
    // Multipart requests go out as POST; method and body are not looked at.
    return;
  }
  const std::string& m = req_.method;
  // A GET with a body falls through to the POSTFIELDS branch, and CUSTOMREQUEST then puts "GET"
  // back on the request line.
  if (m == "GET" && req_.body.empty()) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    return;
  }
  if (m == "HEAD") {
    // Tells curl not to wait for a body, which renaming the method alone would not do.
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    return;
  }
  if (m == "POST" || !req_.body.empty()) {
    // curl keeps this pointer without copying, so req_.body must stay unchanged during the
    // transfer. The explicit size lets zero bytes through and makes an empty POST send length 0.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, req_.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req_.body.size()));
  }
  if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
}

bool CurlTransfer::Accept(size_t bytes) {
  // Tested before adding, so received_ stays within the cap. With a cap of 1000 and 900 received,
  // 100 more bytes pass and the next byte fails.
  if (received_ + bytes > req_.maxResponseBytes) {
    tooLarge_ = true;
    return false;
  }
  received_ += bytes;
  return true;
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t n, void* p) {
  auto* t = static_cast<CurlTransfer*>(p);
  size_t bytes = size * n;
  if (!t->Accept(bytes)) return 0;  // fails the transfer with CURLE_WRITE_ERROR
  if (t->req_.downloadPath.empty()) {
    t->resp_.body.append(data, bytes);
    return bytes;
  }
  // The file is opened at the first chunk, under a temporary name beside the target, so the final
  // rename stays within one folder.
  if (!t->file_) {
    std::error_code ec;
    auto dir = std::filesystem::path(t->req_.downloadPath).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep downloads of the same path from writing into each
    // other's file.
    t->tmpPath_ = t->req_.downloadPath + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    t->file_ = std::fopen(t->tmpPath_.c_str(), "wb");
    if (!t->file_) {
      t->writeFailed_ = true;
      return 0;
    }
  }
  if (std::fwrite(data, 1, bytes, t->file_) != bytes) {
    t->writeFailed_ = true;
    return 0;
  }
  return bytes;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t n, void* p) {
  auto* t = static_cast<CurlTransfer*>(p);
  size_t bytes = size * n;
  std::string line(Trim(std::string_view(data, bytes)));
  if (line.starts_with("HTTP/")) {  // a new response (redirect, 100 Continue): start over
    t->resp_.headers.clear();
    t->statusLine_ = line;
    // "HTTP/1.1 404 Not Found" has spaces at 8 and 12, giving the reason "Not Found". "HTTP/2 200"
    // has no second space and gives an empty reason.
    auto sp1 = line.find(' ');
    auto sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
    t->resp_.reason = sp2 == std::string::npos ? "" : line.substr(sp2 + 1);
    return bytes;
  }
  auto colon = line.find(':');
  // The blank line that ends the headers also leaves here.
  if (colon == std::string::npos) return bytes;
  std::string name = line.substr(0, colon);
  std::string value(Trim(std::string_view(line).substr(colon + 1)));
  if (strcasecmp(name.c_str(), "Content-Length") == 0 && !value.empty()) {
    // Refuse early instead of receiving a body that will be cut off anyway.
    try {
      // stoull throws on text that is no number or is too big; the header is then kept as it is
      // and Accept still enforces the cap.
      if (std::stoull(value) > t->req_.maxResponseBytes) {
        t->tooLarge_ = true;
        return 0;
      }
    } catch (const std::exception&) {
    }
  }
  t->resp_.headers.emplace_back(std::move(name), std::move(value));
  return bytes;
}

bool CurlTransfer::Stopped() const { return abortEpoch_ != abortEpoch.load() || req_.cancel.cancelled(); }

// A nonzero return makes curl end with CURLE_ABORTED_BY_CALLBACK. This is also how transfers on
// HttpClient's worker notice a stop, as they don't run Perform's loop.
int CurlTransfer::OnProgress(void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<CurlTransfer*>(p)->Stopped() ? 1 : 0;
}

HttpResponse CurlTransfer::Perform(CURLSH* share) {
  if (!easy_) return Finish(CURLE_FAILED_INIT);
  if (share) curl_easy_setopt(easy_, CURLOPT_SHARE, share);
  // A multi handle polled in short slices: a cancel ends the transfer within about 50 ms,
  // where the progress callback alone may wait a second between calls.
  CURLM* multi = curl_multi_init();
  if (!multi || curl_multi_add_handle(multi, easy_) != CURLM_OK) {
    if (multi) curl_multi_cleanup(multi);
    return Finish(CURLE_FAILED_INIT);
  }
  CURLcode code = CURLE_OK;
  int running = 1;
  while (running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    if (!running) break;
    // Leaves the loop with running nonzero, so the message loop below is skipped and the abort
    // code stands.
    if (Stopped()) {
      code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // 50 ms is the upper limit; socket activity ends the wait sooner.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  if (running == 0) {
    int left = 0;
    // The transfer's own result comes only through this message; curl_multi_perform reports just
    // the state of the multi handle.
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE) code = msg->data.result;
  }
  curl_multi_remove_handle(multi, easy_);
  curl_multi_cleanup(multi);
  return Finish(code);
}

void CurlTransfer::CloseDownload(bool keep) {
  // Nothing was opened, or it is already closed, so a second call is harmless.
  if (!file_ && tmpPath_.empty()) return;
  bool ok = keep;
  if (file_) {
    // The data reaches the disk before the rename, so a crash can't leave the final name on a
    // half-written file.
    ok = ok && std::fflush(file_) == 0 && ::fsync(fileno(file_)) == 0;
    // fclose stands first so that it runs even after a failed flush.
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
  }
  // Replaces an existing file in one step; until then the old one is untouched.
  if (ok) ok = std::rename(tmpPath_.c_str(), req_.downloadPath.c_str()) == 0;
  if (!ok) std::remove(tmpPath_.c_str());
  if (keep && !ok) writeFailed_ = true;
  tmpPath_.clear();
}

HttpResponse CurlTransfer::Finish(CURLcode code) {
  // Moves the response out, so Finish is called once per transfer.
  HttpResponse r = std::move(resp_);
  if (!easy_) {
    r.error = "cannot create a transfer";
    return r;
  }
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  ReportReachability(code, status);
  if (code == CURLE_OK && !req_.downloadPath.empty()) {
    if (status < 400 && !file_ && tmpPath_.empty()) {
      // Empty body: still produce the (empty) file.
      OnBody(nullptr, 0, 0, this);
    }
    // An error reply is still CURLE_OK to curl. Its page is thrown away instead of replacing the
    // target file.
    CloseDownload(status > 0 && status < 400);
    if (writeFailed_) code = CURLE_WRITE_ERROR;
  } else {
    CloseDownload(false);
  }
  if (code != CURLE_OK) {
    // Status 0 tells the caller that the transfer failed, as opposed to an HTTP error, which keeps
    // its status.
    r.status = 0;
    r.body.clear();
    // Size and write failures can both reach here as CURLE_WRITE_ERROR, so the flags are asked
    // before curl's code.
    if (tooLarge_) r.error = "response larger than " + std::to_string(req_.maxResponseBytes) + " bytes";
    else if (writeFailed_) r.error = "cannot write " + req_.downloadPath;
    else if (code == CURLE_ABORTED_BY_CALLBACK && sendOnce_.refused()) r.error = CurlSendOnce::kError;
    else if (code == CURLE_ABORTED_BY_CALLBACK) r.error = "aborted";
    else r.error = std::string(curl_easy_strerror(code)) + (errbuf_[0] ? std::string(": ") + errbuf_ : "");
  } else {
    r.status = status;
    if (status >= 400) r.error = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count();
  Log::Debug("HTTP " + req_.method + " " + req_.url + " -> " + std::to_string(r.status) + " (" + std::to_string(ms) +
             " ms)" + (r.error.empty() ? "" : " " + r.error));
  return r;
}

}  // namespace plat
