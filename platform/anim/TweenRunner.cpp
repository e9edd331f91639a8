/*
 * Steps tweens from one static list of shared records. Add stamps a record with both clocks and
 * queues it; Update then measures the time passed, waits out the delay, calls begin once, and
 * feeds eased progress to apply until the loops run out and Finish sets the end value. Ending a
 * tween only sets its finished flag, and Update removes flagged records after its pass.
 */
#include "platform/anim/TweenRunner.h"

#include <exception>
#include <vector>

#include "platform/anim/TweenDriver.h"
#include "platform/anim/TweenState.h"
#include "platform/engine/Engine.h"

namespace plat {
namespace {

struct Runner {
  std::vector<std::shared_ptr<detail::TweenState>> tweens;
  Ref<GameObject> driver;
};

Runner& R() {
  static Runner r;
  return r;
}

// Reports an exception from a tween's callback and swallows it, so one failing tween does not stop
// the others in the same pass.
template <class F>
void Guarded(F&& f, const char* where) {
  try {
    f();
  } catch (...) {
    Engine::Get().ReportException(std::current_exception(), where);
  }
}

// A tween dies with any one of its linked objects, or when valid returns false. Without links or a
// valid function it counts as alive.
bool Alive(const detail::TweenState& s) {
  for (const auto& l : s.links)
    if (!l || l->isDestroying()) return false;
  return !s.valid || s.valid();
}

}  // namespace

void TweenRunner::EnsureDriver() {
  Runner& r = R();
  if (r.driver) return;
  GameObject* g = GameObject::Create("[Tweens]");
  g->AddComponent<TweenDriver>();
  DontDestroyOnLoad(g);
  r.driver = g;
}

void TweenRunner::Add(std::shared_ptr<detail::TweenState> s) {
  EnsureDriver();
  // Both clocks are remembered: SetUpdate may pick either after creation.
  s->lastSeen = Time::timeTicks();
  s->lastSeenReal = Time::unscaledTimeTicks();
  R().tweens.push_back(std::move(s));
}

void TweenRunner::Finish(detail::TweenState& s, bool complete) {
  // The flag is set before any callback runs, so a callback that ends the same tween again returns
  // here.
  if (s.finished) return;
  s.finished = true;
  if (!complete || !Alive(s)) return;
  // A tween completed during its delay has not taken its start value yet, so begin must run before
  // apply.
  if (!s.started) {
    s.started = true;
    Guarded(s.begin, "tween start");
  }
  // An even number of Yoyo loops ends where it began: 2 loops finish at 0, 3 loops at 1.
  bool backAtStart = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
  Guarded([&] { s.apply(backAtStart ? 0.0 : 1.0, true); }, "tween update");
  if (s.onUpdate) Guarded(s.onUpdate, "tween OnUpdate");
  if (s.onComplete) {
    auto fn = s.onComplete;  // may drop the last handle
    Guarded(fn, "tween OnComplete");
  }
}

void TweenRunner::Update() {
  Runner& r = R();
  const size_t n = r.tweens.size();  // tweens made by callbacks start next frame
  for (size_t i = 0; i < n; ++i) {
    // The copy keeps the record alive, and stays valid if a callback adds a tween and the vector
    // reallocates.
    std::shared_ptr<detail::TweenState> s = r.tweens[i];
    if (s->finished) continue;
    if (!Alive(*s)) {
      s->finished = true;
      continue;
    }
    Time::Ticks game = Time::timeTicks(), real = Time::unscaledTimeTicks();
    Time::Ticks d = s->ignoreTimeScale ? real - s->lastSeenReal : game - s->lastSeen;
    // Both clocks move on even though one is used, so switching ignoreTimeScale later causes no
    // jump.
    s->lastSeen = game;
    s->lastSeenReal = real;
    if (d > 0) s->elapsed += d;
    if (s->elapsed < s->delay) continue;
    if (!s->started) {
      s->started = true;
      Guarded(s->begin, "tween start");
      // begin may have killed the tween.
      if (s->finished) continue;
    }
    Time::Ticks run = s->elapsed - s->delay;
    if (s->duration <= 0) {
      Finish(*s, true);
      continue;
    }
    // With duration 100 and run 130, cycle is 1 and the fraction 0.3, which Yoyo turns into 0.7.
    // Negative loops never reach the end test.
    Time::Ticks cycle = run / s->duration;
    if (s->loops >= 0 && cycle >= s->loops) {
      Finish(*s, true);
      continue;
    }
    double frac = double(run % s->duration) / double(s->duration);
    if (s->loopType == LoopType::Yoyo && (cycle % 2) == 1) frac = 1.0 - frac;
    double p = EaseCurve::Evaluate(s->ease, frac);
    Guarded([&] { s->apply(p, false); }, "tween update");
    if (s->onUpdate && !s->finished) Guarded(s->onUpdate, "tween OnUpdate");
  }
  std::erase_if(r.tweens, [](const auto& t) { return t->finished; });
}

int TweenRunner::activeCount() {
  int n = 0;
  for (const auto& t : R().tweens)
    if (!t->finished && Alive(*t)) ++n;
  return n;
}

void TweenRunner::KillAll() {
  // Only flags are set, so the list keeps its size if a callback calls this during Update.
  for (auto& t : R().tweens) t->finished = true;
}

void TweenRunner::Clear() {
  for (auto& t : R().tweens) t->finished = true;
  R().tweens.clear();
}

}  // namespace plat
