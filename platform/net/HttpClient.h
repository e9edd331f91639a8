#pragma once
// The engine's HTTP client: libcurl multi on one worker thread (keeps its connection cache, so
// connections to a host are reused), results handed to the main thread by Poll().
//
// The app hooks Poll() into the start of every frame (and keeps the handle):
//   poll = plat::Engine::Get().AddHook(plat::FramePhase::BeginFrame, [] { plat::HttpClient::Main().Poll(); },
//                                      plat::FramePriority::kNetwork);
// and calls HttpClient::Main().Shutdown() when it quits.
//
// Every transfer gets a connect and a total time-out, TLS peer and host verification (always on),
// http/https only, and the response size cap of its request. Plain http:// is allowed here; which
// hosts may use it is the caller's policy. Authorization values are never logged.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace plat {

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();  // Shutdown()
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  static HttpClient& Main();

  using Callback = std::function<void(const HttpResponse&)>;
  // Never blocks; the callback runs inside a later Poll(), exactly once unless cancelled or shut down.
  // Returns an id > 0. After Shutdown() a new Send starts the worker again.
  uint64_t Send(HttpRequest req, Callback onDoneMainThread);
  void Cancel(uint64_t id);  // the callback is not called; the transfer is aborted
  void Poll();               // runs the callbacks of finished transfers (main thread)
  // Aborts every transfer and returns within a second; no callback of this client runs afterwards.
  // Also aborts SendBlocking calls in flight (they return status 0 "aborted").
  void Shutdown();
  size_t PendingCount() const;  // sent and not yet delivered or cancelled

  // For background threads: blocks until done, with the same options as Send.
  static HttpResponse SendBlocking(const HttpRequest& req);
  // Extra CA certificate file (PEM) trusted besides the system CAs, e.g. the local server's
  // self-signed certificate. "" goes back to the system CAs only. Applies to later transfers.
  static void SetCaFile(std::string path);
  // "POST https://host/path [Authorization: <hidden>, Content-Type: application/json] 12 bytes"
  static std::string Describe(const HttpRequest& req);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
