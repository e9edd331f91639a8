// The browser's HTTP client: each request is a fetch (emscripten_fetch over XMLHttpRequest)
// started on the main thread; results wait for Poll() like the desktop client's. TLS, proxies
// and connection reuse are the browser's. SendBlocking is for worker threads only (a
// synchronous fetch there); the main thread never waits on the network.
#include "platform/net/HttpClient.h"

#include <emscripten/fetch.h>
#include <strings.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <random>

#include "platform/engine/MainThread.h"
#include "platform/system/Log.h"

namespace plat {

namespace {

// What a fetch reads while it runs: the method, the header list and the body stay alive
// until it ends.
struct FetchCall {
  HttpRequest req;
  std::string body;
  std::vector<std::string> headerText;
  std::vector<const char*> headerPtrs;
};

std::string FormBoundary() {
  std::random_device rd;
  char buf[40];
  std::snprintf(buf, sizeof buf, "----spire%08x%08x", rd(), rd());
  return buf;
}

// Fills the fetch attributes from the request; multipart forms are encoded here.
void Prepare(FetchCall& c, emscripten_fetch_attr_t& attr) {
  emscripten_fetch_attr_init(&attr);
  const HttpRequest& r = c.req;
  std::string method = r.multipart.empty() ? r.method : "POST";
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", method.c_str());
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>((r.timeoutSeconds > 0 ? r.timeoutSeconds : 30) * 1000);
  c.body = r.body;
  std::vector<std::pair<std::string, std::string>> headers = r.headers;
  if (!r.multipart.empty()) {
    std::string b = FormBoundary();
    c.body.clear();
    for (const auto& p : r.multipart) {
      c.body += "--" + b + "\r\nContent-Disposition: form-data; name=\"" + p.name + "\"";
      if (!p.fileName.empty()) c.body += "; filename=\"" + p.fileName + "\"";
      c.body += "\r\n";
      if (!p.contentType.empty()) c.body += "Content-Type: " + p.contentType + "\r\n";
      c.body += "\r\n" + p.value + "\r\n";
    }
    c.body += "--" + b + "--\r\n";
    std::erase_if(headers, [](const auto& h) { return strcasecmp(h.first.c_str(), "Content-Type") == 0; });
    headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + b);
  }
  for (const auto& [k, v] : headers) {
    c.headerText.push_back(k);
    c.headerText.push_back(v);
  }
  for (const auto& t : c.headerText) c.headerPtrs.push_back(t.c_str());
  c.headerPtrs.push_back(nullptr);
  attr.requestHeaders = c.headerPtrs.data();
  if (method == "POST" || !c.body.empty()) {
    attr.requestData = c.body.data();
    attr.requestDataSize = c.body.size();
  }
}

HttpResponse Collect(emscripten_fetch_t* f, const HttpRequest& req) {
  HttpResponse r;
  r.status = f->status;
  if (size_t n = emscripten_fetch_get_response_headers_length(f)) {
    std::string raw(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
    if (char** kv = emscripten_fetch_unpack_response_headers(raw.c_str())) {
      for (char** p = kv; p[0] && p[1]; p += 2) r.headers.emplace_back(p[0], p[1]);
      emscripten_fetch_free_unpacked_response_headers(kv);
    }
  }
  r.reason = f->statusText;
  if (static_cast<size_t>(f->numBytes) > req.maxResponseBytes) {
    r.status = 0;
    r.error = "Response body larger than " + std::to_string(req.maxResponseBytes) + " bytes";
    return r;
  }
  if (f->data && f->numBytes > 0) r.body.assign(f->data, static_cast<size_t>(f->numBytes));
  if (r.status == 0) r.error = r.reason.empty() ? "Network request failed" : r.reason;
  else if (r.status >= 400) r.error = "HTTP " + std::to_string(r.status) + (r.reason.empty() ? "" : " " + r.reason);
  if (!req.downloadPath.empty()) {
    if (r.status > 0 && r.status < 400) {
      // Temp file and rename, as on the desktop: the target is whole or untouched.
      std::string tmp = req.downloadPath + ".part";
      std::FILE* out = std::fopen(tmp.c_str(), "wb");
      bool ok = out && std::fwrite(r.body.data(), 1, r.body.size(), out) == r.body.size();
      if (out) ok = std::fclose(out) == 0 && ok;
      std::error_code ec;
      if (ok) std::filesystem::rename(tmp, req.downloadPath, ec);
      if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        r.status = 0;
        r.error = "cannot write " + req.downloadPath;
      }
    }
    r.body.clear();
  }
  return r;
}

}  // namespace

struct HttpClient::Impl {
  // Recursive: closing a fetch in flight runs its error callback at once.
  std::recursive_mutex mutex;
  uint64_t nextId = 1;
  std::map<uint64_t, Callback> callbacks;  // a request is pending while it has one
  std::map<uint64_t, std::pair<emscripten_fetch_t*, std::unique_ptr<FetchCall>>> active;
  std::deque<std::pair<uint64_t, HttpResponse>> done;
  std::set<uint64_t> delivering;  // taken out of `done` by Poll, their work already ended
  // Shared with the fetches in flight: a callback after the client is gone finds it null.
  std::shared_ptr<Impl*> self = std::make_shared<Impl*>(this);

  struct Tag {
    std::weak_ptr<Impl*> impl;
    uint64_t id;
  };

  static void Finished(emscripten_fetch_t* f) {
    std::unique_ptr<Tag> tag(static_cast<Tag*>(f->userData));
    auto owner = tag->impl.lock();
    Impl* impl = owner ? *owner : nullptr;
    if (!impl) {
      emscripten_fetch_close(f);
      return;
    }
    std::lock_guard lock(impl->mutex);
    auto it = impl->active.find(tag->id);
    if (it == impl->active.end()) return;  // cancelled: closed then
    HttpResponse r = Collect(f, it->second.second->req);
    impl->active.erase(it);
    emscripten_fetch_close(f);
    if (!impl->callbacks.count(tag->id)) return;
    impl->done.emplace_back(tag->id, std::move(r));
    MainThread::EndWork();
  }

  void StartLocked(uint64_t id, HttpRequest req) {
    auto call = std::make_unique<FetchCall>();
    call->req = std::move(req);
    emscripten_fetch_attr_t attr;
    Prepare(*call, attr);
    attr.userData = new Tag{self, id};
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    FetchCall* raw = call.get();
    active[id] = {nullptr, std::move(call)};
    emscripten_fetch_t* f = emscripten_fetch(&attr, raw->req.url.c_str());
    if (auto it = active.find(id); it != active.end()) it->second.first = f;
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  Shutdown();
  *impl_->self = nullptr;
}

HttpClient& HttpClient::Main() {
  static HttpClient client;
  return client;
}

uint64_t HttpClient::Send(HttpRequest req, Callback onDone) {
  uint64_t id;
  {
    std::lock_guard lock(impl_->mutex);
    id = impl_->nextId++;
    impl_->callbacks.emplace(id, onDone ? std::move(onDone) : Callback([](const HttpResponse&) {}));
    MainThread::BeginWork();
  }
  // Fetches start on the main thread, whose event loop delivers their results.
  if (MainThread::IsMainThread()) {
    std::lock_guard lock(impl_->mutex);
    impl_->StartLocked(id, std::move(req));
  } else {
    std::weak_ptr<Impl*> weak = impl_->self;
    MainThread::Post([weak, id, req = std::move(req)]() mutable {
      auto owner = weak.lock();
      if (!owner || !*owner) return;
      Impl* impl = *owner;
      std::lock_guard lock(impl->mutex);
      if (impl->callbacks.count(id)) impl->StartLocked(id, std::move(req));
    });
  }
  return id;
}

void HttpClient::Cancel(uint64_t id) {
  emscripten_fetch_t* f = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->callbacks.erase(id) == 0) return;
    const bool ended = std::erase_if(impl_->done, [id](const auto& d) { return d.first == id; }) > 0 ||
                       impl_->delivering.erase(id) > 0;
    if (!ended) MainThread::EndWork();
    if (auto it = impl_->active.find(id); it != impl_->active.end()) {
      f = it->second.first;
      impl_->active.erase(it);
    }
  }
  // Aborts it; its error callback runs inside and finds it no longer active.
  if (f) emscripten_fetch_close(f);
}

void HttpClient::Poll() {
  std::deque<std::pair<uint64_t, HttpResponse>> batch;
  {
    std::lock_guard lock(impl_->mutex);
    batch.swap(impl_->done);
    for (const auto& d : batch) impl_->delivering.insert(d.first);
  }
  for (auto& [id, resp] : batch) {
    Callback cb;
    {
      // Looked up one by one: an earlier callback may have cancelled this one.
      std::lock_guard lock(impl_->mutex);
      impl_->delivering.erase(id);
      auto it = impl_->callbacks.find(id);
      if (it == impl_->callbacks.end()) continue;
      cb = std::move(it->second);
      impl_->callbacks.erase(it);
    }
    try {
      cb(resp);
    } catch (const std::exception& e) {
      Log::Error(std::string("HttpClient: a request callback failed: ") + e.what());
    } catch (...) {
      Log::Error("HttpClient: a request callback failed");
    }
  }
}

void HttpClient::Shutdown() {
  std::vector<emscripten_fetch_t*> running;
  {
    std::lock_guard lock(impl_->mutex);
    for (size_t i = impl_->done.size() + impl_->delivering.size(); i < impl_->callbacks.size(); ++i)
      MainThread::EndWork();
    impl_->callbacks.clear();
    impl_->done.clear();
    impl_->delivering.clear();
    for (auto& [id, a] : impl_->active)
      if (a.first) running.push_back(a.first);
    impl_->active.clear();
  }
  for (emscripten_fetch_t* f : running) emscripten_fetch_close(f);
}

size_t HttpClient::PendingCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->callbacks.size();
}

HttpResponse HttpClient::SendBlocking(const HttpRequest& req) {
  if (MainThread::IsMainThread()) {
    HttpResponse r;
    r.error = "a blocking request cannot run on the browser's main thread";
    return r;
  }
  FetchCall call;
  call.req = req;
  emscripten_fetch_attr_t attr;
  Prepare(call, attr);
  attr.attributes |= EMSCRIPTEN_FETCH_SYNCHRONOUS;
  emscripten_fetch_t* f = emscripten_fetch(&attr, req.url.c_str());
  if (!f) {
    HttpResponse r;
    r.error = "fetch could not start";
    return r;
  }
  HttpResponse r = Collect(f, call.req);
  emscripten_fetch_close(f);
  return r;
}

// The browser decides which certificates it trusts.
void HttpClient::SetCaFile(std::string) {}

}  // namespace plat
