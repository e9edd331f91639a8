/*
 * Drives one ClipPlayback over a shared clip set and passes its events and cycle ends to
 * registered handlers. Update turns game time into a scaled tick delta and gives it to Step, which
 * works on a copy of the playback and stores it back afterwards. play_ points into data_, so the
 * two must change together. Play, Stop and SetData raise playId_, which tells a running Step that
 * a handler has replaced its clip.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"

namespace plat {

Animator::Animator(std::string name) : dataName(std::move(name)) {}

// When loading fails, the old data and the playing clip stay as they are.
bool Animator::LoadData(const std::string& name) {
  auto set = AnimationSet::Load(name);
  if (!set) return false;
  dataName = name;
  SetData(std::move(set));
  return true;
}

void Animator::SetData(std::shared_ptr<const AnimationSet> data) {
  data_ = std::move(data);
  play_ = ClipPlayback();
  ++playId_;
}

void Animator::AddClip(AnimationClip clip) {
  EnsureData();
  // The set may be shared with the cache and other animators, so the clip goes into a copy and
  // theirs stays unchanged.
  auto copy = data_ ? std::make_shared<AnimationSet>(*data_) : std::make_shared<AnimationSet>();
  clip.durationTicks = Time::SecondsToTicks(clip.duration);
  for (auto& e : clip.events) e.ticks = Time::SecondsToTicks(e.time);
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.ticks < b.ticks; });
  // Must be a copy: currentClip returns a reference into the old set, which may be freed once
  // data_ is replaced.
  std::string current = currentClip();
  Time::Ticks t = play_.time();
  bool loop = play_.loop();
  copy->animations[clip.name] = std::move(clip);
  data_ = copy;
  // the map may have moved the playing clip; point at the new copy
  if (!current.empty()) play_ = ClipPlayback(data_->Find(current), loop, t);
}

bool Animator::EnsureData() {
  if (!data_ && !dataName.empty()) LoadData(dataName);
  return data_ != nullptr;
}

bool Animator::Play(const std::string& clip) {
  const AnimationClip* c = EnsureData() ? data_->Find(clip) : nullptr;
  if (!c) {
    Log::Error("Animator on " + gameObject()->name + ": no clip \"" + clip + "\"");
    return false;
  }
  play_ = ClipPlayback(c, c->loop, 0);
  ++playId_;
  playFrame_ = Time::frameCount();
  return true;
}

void Animator::Stop() {
  play_ = ClipPlayback();
  ++playId_;
}

const std::string& Animator::currentClip() const {
  static const std::string kNone;
  return play_.clip() ? play_.clip()->name : kNone;
}

bool Animator::isPlaying() const { return play_.clip() && !play_.done(); }

double Animator::normalizedTime() const {
  if (!play_.clip()) return 0;
  if (play_.done()) return 1;
  double d = double(play_.clip()->durationTicks);
  return d > 0 ? std::clamp(double(play_.cycleTime()) / d, 0.0, 1.0) : 1.0;
}

void Animator::AddEventHandler(const std::string& eventName, std::function<void()> handler) {
  handlers_[eventName] = std::move(handler);
}

void Animator::RemoveEventHandler(const std::string& eventName) { handlers_.erase(eventName); }

void Animator::SetCompleteHandler(std::function<void(const std::string&)> handler) { onComplete_ = std::move(handler); }

// skipFresh leaves out the frame in which Play was called. Handlers run before the result is
// stored, so while one runs, normalizedTime still gives the value from before this step. If
// playId_ has changed, the pass stops and the copy is dropped, leaving the handler's new clip
// untouched.
void Animator::Step(Time::Ticks delta, bool skipFresh) {
  if (!play_.clip() || (skipFresh && playFrame_ == Time::frameCount())) return;
  const uint64_t id = playId_;
  ClipPlayback work = play_;  // a handler may call Play meanwhile
  work.Advance(
      delta,
      [&](const AnimationEventKey& key) {
        auto it = handlers_.find(key.name);
        if (it == handlers_.end()) {
          Log::Warning("Animator on " + gameObject()->name + ": no handler for event \"" + key.name + "\"");
        } else {
          // Called through a copy, so a handler may remove or replace itself while it runs.
          // Exceptions are reported and the remaining events still fire.
          auto fn = it->second;
          try {
            fn();
          } catch (...) {
            Engine::Get().ReportException(std::current_exception(), "animation event " + key.name);
          }
        }
        return playId_ == id;
      },
      [&]() {
        if (onComplete_) {
          auto fn = onComplete_;
          std::string name = work.clip()->name;
          try {
            fn(name);
          } catch (...) {
            Engine::Get().ReportException(std::current_exception(), "animation complete");
          }
        }
        return playId_ == id;
      });
  if (playId_ == id) play_ = work;
}

void Animator::Advance(Time::Ticks delta) { Step(std::max<Time::Ticks>(delta, 0), false); }

void Animator::Awake() {
  EnsureData();
  frameTicks_ = Time::timeTicks();
}

// Restarts the time base, so time spent disabled is not played back in one jump.
void Animator::OnEnable() { frameTicks_ = Time::timeTicks(); }

void Animator::Update() {
  Time::Ticks now = Time::timeTicks();
  Time::Ticks delta = now - frameTicks_;
  frameTicks_ = now;
  // Rounded to whole ticks: 15 ticks at speed 0.5 give 7.5, hence 8. A speed of zero or below
  // holds the clip still.
  if (speed != 1.0f) delta = speed > 0 ? Time::Ticks(std::llround(double(delta) * speed)) : 0;
  Step(std::max<Time::Ticks>(delta, 0), true);
}

}  // namespace plat
