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
    // An instance whose object is on its way out (e.g. with the scene just unloaded) no
    // longer counts, even though its memory lives until the end of the frame.
    const T* old = T::Instance;
    if (old != nullptr && old != self && !old->isDestroying() && !old->gameObject()->isDestroying()) {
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
