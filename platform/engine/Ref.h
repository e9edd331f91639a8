#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace plat {

// Weak handle to an engine object (GameObject, Transform or any Component).
// Raw pointers are fine within a frame; keep a Ref across frames: it turns null
// once the object has really been destroyed (end of the frame of Destroy).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) token_ = p->lifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return token_.expired() ? nullptr : p_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* p_ = nullptr;
  std::weak_ptr<const bool> token_;
};

}  // namespace plat
