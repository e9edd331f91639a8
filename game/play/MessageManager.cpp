/*
 * Keeps a list of handlers per message type and calls them directly from SendMessage. Forgetting a
 * handler only blanks its entries, and a later delivery of that type removes the blanks. Delayed
 * sends wait in a coroutine, then take the same path.
 */
#include "game/play/MessageManager.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace game {

void MessageManager::Awake() { ClaimInstance(true); }

void MessageManager::AddSubcriber(TeeMessageType type, IMessageHandle* handle) {
  if (handle == nullptr) return;
  auto& list = subcribers_[type];
  if (std::find(list.begin(), list.end(), handle) == list.end()) list.push_back(handle);
}

void MessageManager::RemoveSubcriber(TeeMessageType type, IMessageHandle* handle) {
  auto it = subcribers_.find(type);
  if (it == subcribers_.end()) return;
  auto& list = it->second;
  auto pos = std::find(list.begin(), list.end(), handle);
  // An emptied list stays in the map, so the reference held by a running SendMessage remains
  // valid.
  if (pos != list.end()) list.erase(pos);
}

void MessageManager::SendMessage(const Message& message) {
  if (trace_) trace_(message);
  auto it = subcribers_.find(message.type);
  if (it == subcribers_.end()) return;
  // The list may change while handlers run: walk by index from the end, so a handler that
  // removes itself or adds a subscriber does not disturb the walk.
  std::vector<IMessageHandle*>& list = it->second;
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(list.size())) {  // entries behind us went away
      // The loop's own step then lands on the last entry: with i at 2 and one entry left, i
      // becomes 1, then 0.
      i = static_cast<int>(list.size());
      continue;
    }
    IMessageHandle* handle = list[i];
    if (handle == nullptr) {
      list.erase(list.begin() + i);
      continue;
    }
    handle->Handle(message);
  }
}

void MessageManager::SendMessageWithDelay(Message message, float delay) {
  StartCoroutine(DelayedSend(std::move(message), delay));
}

// Taken by value so that the coroutine owns the message while it waits. It reaches whoever is
// subscribed when the wait ends.
plat::Routine MessageManager::DelayedSend(Message message, float delay) {
  co_await plat::Wait(delay);
  SendMessage(message);
}

void MessageManager::ForgetHandle(IMessageHandle* handle) {
  for (auto& [type, list] : subcribers_) {
    // Blanked, not erased, so positions do not shift under a delivery in progress.
    std::replace(list.begin(), list.end(), handle, static_cast<IMessageHandle*>(nullptr));
  }
}

int MessageManager::SubscriberCount(TeeMessageType type) const {
  auto it = subcribers_.find(type);
  return it == subcribers_.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace game
