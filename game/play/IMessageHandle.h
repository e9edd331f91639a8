#pragma once
#include "game/play/Message.h"

namespace game {

// A bus subscriber. One handler may subscribe to several types and switches on message.type.
class IMessageHandle {
 public:
  virtual void Handle(const Message& message) = 0;

  IMessageHandle() = default;
  IMessageHandle(const IMessageHandle&) = default;
  IMessageHandle& operator=(const IMessageHandle&) = default;
  // A handler that goes away without unsubscribing leaves an empty entry on the live bus,
  // which the next delivery drops, instead of a dangling one.
  virtual ~IMessageHandle();
};

}  // namespace game
