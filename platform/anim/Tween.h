#pragma once
// Tweens: a handle to one running interpolation, updated by the TweenRunner at the start of
// every frame (before fixed steps and Update). Times are double seconds counted in engine
// ticks from the frame the tween was made, so a 0.5 s tween has its end value (and has run
// OnComplete) by the frame where a Wait(0.5) started with it resumes. The start value is
// taken when the delay has passed. A tween ends silently when an object it is linked to is
// destroyed (move and path tweens link their target and the spline automatically).
//   Tween t = Tween::Move(hero->transform(), target, 0.25).SetEase(Ease::Linear);
//   Tween::ValueInt(shown, point, 0.5, [this](int v) { label = Format(v); });
#include <functional>
#include <memory>

#include "platform/anim/EaseCurve.h"
#include "platform/engine/Vector3.h"

namespace plat {

class GameObject;
class Spline;
class Transform;

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenState;
}

class Tween {
 public:
  Tween() = default;  // empty handle

  static Tween Move(Transform* target, Vector3 worldTo, double duration);
  static Tween MoveLocal(Transform* target, Vector3 localTo, double duration);
  static Tween Value(float from, float to, double duration, std::function<void(float)> onValue);
  // Whole numbers, rounded half away from zero on the way; exactly `to` at the end.
  static Tween ValueInt(int from, int to, double duration, std::function<void(int)> onValue);
  // Moves target along the spline from 0 to 1 (world positions; the target is not turned).
  static Tween Path(Transform* target, Spline* spline, double duration);

  // Settings; take effect at once, even on a running tween.
  Tween& SetDelay(double seconds);
  Tween& SetEase(Ease ease);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
  Tween& SetUpdate(bool ignoreTimeScale);                         // true: real time
  Tween& SetLink(GameObject* obj);                                // ends with obj
  Tween& OnUpdate(std::function<void()> fn);                      // after each value change
  Tween& OnComplete(std::function<void()> fn);                    // once, after the end value

  // Stops it; complete = true first jumps to the end value and runs OnComplete.
  void Kill(bool complete = false);
  bool IsActive() const;   // made and neither ended nor killed
  bool IsPlaying() const;  // active and past its delay
  double elapsed() const;  // seconds since it was made (delay included)
  explicit operator bool() const { return s_ != nullptr; }  // the handle holds a tween
  bool operator==(const Tween& o) const { return s_ == o.s_; }

 private:
  friend class TweenRunner;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}
  static Tween Make(std::shared_ptr<detail::TweenState> s);
  std::shared_ptr<detail::TweenState> s_;
};

}  // namespace plat
