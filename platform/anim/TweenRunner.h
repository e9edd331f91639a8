#pragma once
// Owns the running tweens and advances them once per frame from an engine BeginFrame hook
// (set up by a hidden persistent object made with the first tween).
#include <memory>

namespace plat {

namespace detail {
struct TweenState;
}

class TweenRunner {
 public:
  static void Update();  // the hook; tests may call it between frames (it is idempotent per frame)
  static int activeCount();
  static void KillAll();

 private:
  friend class Tween;
  friend class TweenDriver;
  static void Add(std::shared_ptr<detail::TweenState> s);
  static void Finish(detail::TweenState& s, bool complete);
  static void Clear();
  static void EnsureDriver();
};

}  // namespace plat
