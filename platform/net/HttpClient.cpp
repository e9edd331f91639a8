/*
 * Runs requests on one worker thread and returns the results to the thread that calls Poll. Send
 * queues a request under the mutex and wakes the worker; Run drives it through curl, Deliver
 * queues the response, and Poll calls the callback. The entry in callbacks decides whether a
 * request still counts: Cancel and Shutdown remove it, and Deliver drops a result without one.
 * Each BeginWork in Send is paired with one EndWork, in Deliver, Cancel or Shutdown, whichever
 * comes first.
 */
#include "platform/net/HttpClient.h"

#include "platform/engine/MainThread.h"

#include <strings.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/net/CurlTransfer.h"
#include "platform/system/Log.h"

namespace plat {

struct HttpClient::Impl {
  mutable std::mutex mutex;
  uint64_t nextId = 1;
  std::vector<std::pair<uint64_t, HttpRequest>> toStart;
  std::vector<uint64_t> toCancel;
  std::deque<std::pair<uint64_t, HttpResponse>> done;
  std::unordered_map<uint64_t, Callback> callbacks;  // a request is pending while it has one
  // Results queued for Poll (in `done` or in the batch Poll is delivering): their work has ended.
  std::unordered_set<uint64_t> workEnded;
  bool stop = false;
  CURLM* multi = nullptr;  // lives as long as the worker; used only by it (and wakeup)
  std::thread worker;

  // Called with the mutex held. Shutdown moves the thread object out, so the next Send finds it
  // not joinable and starts afresh.
  void StartWorkerLocked() {
    if (worker.joinable()) return;
    CurlTransfer::GlobalInit();
    stop = false;
    // Set before the thread starts, because Run uses it without the lock.
    multi = curl_multi_init();
    worker = std::thread([this] { Run(); });
  }

  // Ends the worker's poll early; otherwise a new request could wait up to a second. Callers hold
  // the mutex, under which Shutdown also frees the handle.
  void Wake() {
    if (multi) curl_multi_wakeup(multi);
  }

  void Run() {
    std::map<uint64_t, std::unique_ptr<CurlTransfer>> active;
    for (;;) {
      std::vector<std::pair<uint64_t, HttpRequest>> starts;
      std::vector<uint64_t> cancels;
      {
        std::lock_guard lock(mutex);
        if (stop) break;
        // Swapping keeps the lock short, so Send and Cancel don't wait while curl works.
        starts.swap(toStart);
        cancels.swap(toCancel);
      }
      for (auto& [id, req] : starts) {
        auto t = std::make_unique<CurlTransfer>(std::move(req));
        if (!t->easy() || curl_multi_add_handle(multi, t->easy()) != CURLM_OK) {
          Deliver(id, t->Finish(CURLE_FAILED_INIT));
          continue;
        }
        // Lets the completion message below be traced back to its request.
        curl_easy_setopt(t->easy(), CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
        active.emplace(id, std::move(t));
      }
      for (uint64_t id : cancels) {
        auto it = active.find(id);
        // Already finished, or cancelled before it was started.
        if (it == active.end()) continue;
        // Must come before the erase, which destroys the transfer and its easy handle.
        curl_multi_remove_handle(multi, it->second->easy());
        active.erase(it);
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        uint64_t id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(priv));
        // Copied now because removing the handle invalidates msg.
        CURLcode result = msg->data.result;
        auto it = active.find(id);
        if (it == active.end()) continue;
        curl_multi_remove_handle(multi, it->second->easy());
        HttpResponse r = it->second->Finish(result);
        active.erase(it);
        Deliver(id, std::move(r));
      }
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The multi handle itself stays for Shutdown to free after the join.
    for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy());
    active.clear();
  }

  void Deliver(uint64_t id, HttpResponse r) {
    std::lock_guard lock(mutex);
    if (!callbacks.count(id)) return;  // cancelled: its work was ended then
    done.emplace_back(id, std::move(r));
    workEnded.insert(id);
    MainThread::EndWork();
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() { Shutdown(); }

HttpClient& HttpClient::Main() {
  static HttpClient client;
  return client;
}

uint64_t HttpClient::Send(HttpRequest req, Callback onDone) {
  std::lock_guard lock(impl_->mutex);
  impl_->StartWorkerLocked();
  uint64_t id = impl_->nextId++;
  // A missing callback becomes an empty one, since without an entry the result would be treated as
  // cancelled.
  impl_->callbacks.emplace(id, onDone ? std::move(onDone) : Callback([](const HttpResponse&) {}));
  impl_->toStart.emplace_back(id, std::move(req));
  // Announced until its result is queued, so a headless run waits for the reply instead of
  // racing past it; the callback itself still runs in a later Poll().
  MainThread::BeginWork();
  impl_->Wake();
  return id;
}

void HttpClient::Cancel(uint64_t id) {
  std::lock_guard lock(impl_->mutex);
  // Unknown, delivered or already cancelled: the work count must not be touched again.
  if (impl_->callbacks.erase(id) == 0) return;
  // A queued result already ended its work, even one in the batch Poll is delivering now;
  // a transfer still running ends it here.
  if (impl_->workEnded.erase(id) == 0) MainThread::EndWork();
  std::erase_if(impl_->done, [id](const auto& d) { return d.first == id; });
  std::erase_if(impl_->toStart, [id](const auto& s) { return s.first == id; });
  impl_->toCancel.push_back(id);
  impl_->Wake();
}

void HttpClient::Poll() {
  std::deque<std::pair<uint64_t, HttpResponse>> batch;
  {
    std::lock_guard lock(impl_->mutex);
    // Callbacks run from this private batch without the lock, so they may call Send or Cancel.
    // Results arriving meanwhile wait for the next Poll.
    batch.swap(impl_->done);
  }
  for (auto& [id, resp] : batch) {
    Callback cb;
    {
      // Looked up one by one: an earlier callback may have cancelled this one.
      std::lock_guard lock(impl_->mutex);
      impl_->workEnded.erase(id);
      auto it = impl_->callbacks.find(id);
      if (it == impl_->callbacks.end()) continue;
      cb = std::move(it->second);
      // Erased before the call, so a callback that cancels its own id changes nothing.
      impl_->callbacks.erase(it);
    }
    // A throwing callback must not keep the rest of the batch from being delivered.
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
  // The counter is process-wide, so this reaches every transfer built earlier, not just those of
  // this client.
  CurlTransfer::AbortBlocking();
  std::thread worker;
  CURLM* multi = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop = true;
    for (const auto& [id, cb] : impl_->callbacks)
      if (!impl_->workEnded.count(id)) MainThread::EndWork();
    impl_->callbacks.clear();
    impl_->workEnded.clear();
    impl_->done.clear();
    impl_->toStart.clear();
    impl_->toCancel.clear();
    impl_->Wake();
    worker = std::move(impl_->worker);
    multi = impl_->multi;
  }
  // Joined without the lock, because Run needs the mutex to see stop; holding it here would
  // deadlock.
  if (worker.joinable()) worker.join();
  std::lock_guard lock(impl_->mutex);
  // Freed only after the join, as the worker uses it to the end. It is null if no request was ever
  // sent.
  if (multi) curl_multi_cleanup(multi);
  if (impl_->multi == multi) impl_->multi = nullptr;
}

size_t HttpClient::PendingCount() const {
  std::lock_guard lock(impl_->mutex);
  // Includes results that wait in done for the next Poll.
  return impl_->callbacks.size();
}

// Works on a copy of the request. Without a share, each call opens its own connection.
HttpResponse HttpClient::SendBlocking(const HttpRequest& req) { return CurlTransfer(req).Perform(); }

void HttpClient::SetCaFile(std::string path) { CurlTransfer::SetCaFile(path); }

}  // namespace plat
