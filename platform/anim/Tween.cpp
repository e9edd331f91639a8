/*
 * Builds tweens as a shared state filled with three closures: valid tells whether the targets
 * still exist, begin captures the start value and apply writes the value for a progress p. Each
 * factory registers its state with the TweenRunner, and the returned handle shares it, so setters
 * and Kill act on the running tween. With the exact flag, apply uses the end points themselves
 * instead of a computed value.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Spline.h"
#include "platform/anim/TweenRunner.h"
#include "platform/anim/TweenState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace plat {
namespace {

Time::Ticks ToTicks(double seconds) { return Time::SecondsToTicks(seconds); }

// Marked for destruction counts as gone: the object gets no further callbacks either.
bool Live(const Ref<Transform>& t) { return t && !t->gameObject()->isDestroying(); }

// Computed in double and narrowed last. A p outside 0 to 1 extrapolates beyond the end points, but
// with exact set the result is a or b.
Vector3 LerpExact(Vector3 a, Vector3 b, double p, bool exact) {
  if (exact) return p >= 1 ? b : a;
  return {float(a.x + (double(b.x) - a.x) * p), float(a.y + (double(b.y) - a.y) * p),
          float(a.z + (double(b.z) - a.z) * p)};
}

std::shared_ptr<detail::TweenState> NewState(double duration) {
  auto s = std::make_shared<detail::TweenState>();
  s->duration = ToTicks(duration);
  return s;
}

}  // namespace

Tween Tween::Make(std::shared_ptr<detail::TweenState> s) {
  // Registered before the move below, which leaves s empty.
  TweenRunner::Add(s);
  return Tween(std::move(s));
}

Tween Tween::Move(Transform* target, Vector3 worldTo, double duration) {
  auto s = NewState(duration);
  Ref<Transform> t(target);
  // On the heap because begin writes it and apply reads it; each closure holds a copy of the
  // pointer to one shared vector.
  auto from = std::make_shared<Vector3>();
  s->valid = [t] { return Live(t); };
  s->begin = [t, from] { *from = t->position(); };
  // Uses t without a check, as begin does, so both may run only while valid holds.
  s->apply = [t, from, worldTo](double p, bool exact) { t->SetPosition(LerpExact(*from, worldTo, p, exact)); };
  return Make(std::move(s));
}

Tween Tween::MoveLocal(Transform* target, Vector3 localTo, double duration) {
  auto s = NewState(duration);
  Ref<Transform> t(target);
  auto from = std::make_shared<Vector3>();
  s->valid = [t] { return Live(t); };
  s->begin = [t, from] { *from = t->localPosition; };
  s->apply = [t, from, localTo](double p, bool exact) { t->localPosition = LerpExact(*from, localTo, p, exact); };
  return Make(std::move(s));
}

Tween Tween::Value(float from, float to, double duration, std::function<void(float)> onValue) {
  auto s = NewState(duration);
  s->valid = [] { return true; };
  // Nothing to capture: the start value was fixed by the caller.
  s->begin = [] {};
  s->apply = [from, to, fn = std::move(onValue)](double p, bool exact) {
    float v = exact ? (p >= 1 ? to : from) : float(from + (double(to) - from) * p);
    if (fn) fn(v);
  };
  return Make(std::move(s));
}

Tween Tween::ValueInt(int from, int to, double duration, std::function<void(int)> onValue) {
  auto s = NewState(duration);
  s->valid = [] { return true; };
  s->begin = [] {};
  s->apply = [from, to, fn = std::move(onValue)](double p, bool exact) {
    // From 0 to 5 at p = 0.5 gives 2.5, rounded to 3. Subtracting as doubles avoids int overflow
    // between distant ends.
    int v = exact ? (p >= 1 ? to : from) : int(std::lround(from + (double(to) - double(from)) * p));
    if (fn) fn(v);
  };
  return Make(std::move(s));
}

Tween Tween::Path(Transform* target, Spline* spline, double duration) {
  auto s = NewState(duration);
  Ref<Transform> t(target);
  Ref<Spline> path(spline);
  // Losing either the target or the spline ends the tween, since apply uses both.
  s->valid = [t, path] { return Live(t) && path && !path->gameObject()->isDestroying(); };
  s->begin = [] {};
  s->apply = [t, path](double p, bool exact) {
    t->SetPosition(path->Evaluate(exact ? (p >= 1 ? 1.0 : 0.0) : p));
  };
  return Make(std::move(s));
}

// On an empty handle this and the other setters do nothing but still return the handle for
// chaining.
Tween& Tween::SetDelay(double seconds) {
  if (s_) s_->delay = ToTicks(seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (s_) s_->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (s_) {
    // Any negative count becomes -1 and zero becomes 1, so -3 gives -1 and 0 plays once.
    s_->loops = loops < 0 ? -1 : std::max(loops, 1);
    s_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (s_) s_->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetLink(GameObject* obj) {
  // Links add up over repeated calls, and a null object is ignored.
  if (s_ && obj) s_->links.emplace_back(obj);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  // Holds one callback: a second call replaces the first.
  if (s_) s_->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  // A tween that has already ended is left alone, so a late or repeated Kill(true) does not finish
  // it again.
  if (s_ && !s_->finished) TweenRunner::Finish(*s_, complete);
}

bool Tween::IsActive() const { return s_ && !s_->finished; }
bool Tween::IsPlaying() const { return IsActive() && s_->started; }
double Tween::elapsed() const { return s_ ? Time::TicksToSeconds(s_->elapsed) : 0.0; }

}  // namespace plat
