#pragma once

#include "platform/engine/GameObject.h"

namespace plat {

// The single-instance pattern, kept short for user classes:
//   class MessageManager : public plat::SingleInstance<MessageManager> {
//    public:
//     static inline MessageManager* Instance = nullptr;
//     void Awake() override { if (!ClaimInstance(true)) return; ... }
//   };
// ClaimInstance: when T::Instance is already another live object (not itself being
// destroyed), destroys this object
// at once (it gets no further callbacks) and returns false; otherwise sets T::Instance,
// optionally marks the object DontDestroyOnLoad, and returns true. T::Instance is cleared
// when the owning component goes away.
template <class T>
class SingleInstance : public Component {
 public:
  ~SingleInstance() override {
    // Compared as addresses: the T part is already gone here.
    if (claimedAs_ && static_cast<void*>(T::Instance) == claimedAs_) T::Instance = nullptr;
  }

 protected:
  bool ClaimInstance(bool persistent) {
    T* self = static_cast<T*>(this);
    if (T::Instance != nullptr && T::Instance != self && !T::Instance->isDestroying()) {
      Destroy(gameObject());
      return false;
    }
    T::Instance = self;
    claimedAs_ = static_cast<void*>(self);
    if (persistent) DontDestroyOnLoad(gameObject());
    return true;
  }

 private:
  void* claimedAs_ = nullptr;
};

}  // namespace plat
