/*
 * Keeps clipboard text in the process and hands reads and writes to a plugged-in backend when one
 * is set, with one mutex over the text and both callbacks.
 */
#include "platform/system/Clipboard.h"

#include <mutex>

namespace plat {
namespace {

std::mutex mutex;
std::string localText;
std::function<void(const std::string&)> backendSet;
std::function<std::string()> backendGet;

}  // namespace

void Clipboard::SetText(const std::string& text) {
  std::unique_lock lock(mutex);
  // Copied so the callback runs after the unlock; a backend calling back into Clipboard would
  // otherwise deadlock.
  auto set = backendSet;
  localText = text;
  lock.unlock();
  if (set) set(text);
}

std::string Clipboard::GetText() {
  std::unique_lock lock(mutex);
  auto get = backendGet;
  std::string local = localText;
  lock.unlock();
  return get ? get() : local;
}

void Clipboard::SetBackend(std::function<void(const std::string&)> setText, std::function<std::string()> getText) {
  std::lock_guard lock(mutex);
  backendSet = std::move(setText);
  backendGet = std::move(getText);
}

}  // namespace plat
