/*
 * One mutex guards the last address and the handler, which callers share through static functions.
 */
#include "platform/system/UrlOpener.h"

#include <mutex>

#include "platform/system/Log.h"

namespace plat {
namespace {

std::mutex mutex;
std::string lastUrl;
std::function<void(const std::string&)> handler;

}  // namespace

void UrlOpener::OpenURL(const std::string& url) {
  std::unique_lock lock(mutex);
  lastUrl = url;
  // The handler is copied and runs after the unlock, so it may call back into UrlOpener; under the
  // lock that would deadlock.
  auto h = handler;
  lock.unlock();
  Log::Info("OpenURL: " + url);
  if (h) h(url);
}

std::string UrlOpener::LastOpened() {
  std::lock_guard lock(mutex);
  return lastUrl;
}

void UrlOpener::SetHandler(std::function<void(const std::string&)> h) {
  std::lock_guard lock(mutex);
  handler = std::move(h);
}

void UrlOpener::Reset() {
  std::lock_guard lock(mutex);
  lastUrl.clear();
  handler = nullptr;
}

}  // namespace plat
