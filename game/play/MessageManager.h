#pragma once
// The process-wide publish/subscribe bus for game events. Delivery is synchronous, on the
// caller's thread (the main thread), newest subscriber first; nothing is queued or kept.
#include <functional>
#include <map>
#include <vector>

#include "game/play/IMessageHandle.h"
#include "game/play/Message.h"
#include "game/play/Message.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Routine.h"

namespace game {

class MessageManager : public plat::SingleInstance<MessageManager> {
 public:
  static inline MessageManager* Instance = nullptr;

  // Sees every message handed to SendMessage, before delivery (the --trace output).
  using TraceObserver = std::function<void(const Message&)>;

  // Appends `handle` unless it is already subscribed to `type`.
  void AddSubcriber(TeeMessageType type, IMessageHandle* handle);
  // Removes the subscription, if any.
  void RemoveSubcriber(TeeMessageType type, IMessageHandle* handle);
  // Calls every subscriber of the type, the most recently added first; returns after all ran.
  // Handlers may unsubscribe themselves or send further messages while being called.
  void SendMessage(const Message& message);
  // Sends the message after `delay` seconds of game time; returns at once.
  void SendMessageWithDelay(Message message, float delay);

  void SetTraceObserver(TraceObserver observer) { trace_ = std::move(observer); }

  // Entries of `handle` become empty; the next delivery of their type drops them.
  void ForgetHandle(IMessageHandle* handle);
  // Subscriptions of a type, empty entries included (for inspection).
  int SubscriberCount(TeeMessageType type) const;

  void Awake() override;

 private:
  plat::Routine DelayedSend(Message message, float delay);

  std::map<TeeMessageType, std::vector<IMessageHandle*>> subcribers_;
  TraceObserver trace_;
};

}  // namespace game
