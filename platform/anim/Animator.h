#pragma once
// Plays named clips (duration, loop, timed events) from resources/anim/<data>.json, or from
// clips added in code. An event calls the handler registered under its name, e.g. the
// "BlockDisAppear" clip ends with an "OnDisAppearDone" event:
//   anim->AddEventHandler("OnDisAppearDone", [this] { OnDisAppearDone(); });
// Time advances in this component's Update (not while it is disabled) by game time times
// speed; a clip does not advance in the frame Play was called, so an event at t fires on
// the frame where a Wait(t) started with Play resumes.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/anim/AnimationSet.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/engine/Component.h"

namespace plat {

class Animator : public Component {
 public:
  explicit Animator(std::string dataName = "");

  std::string dataName;  // loaded at Awake or at first use
  float speed = 1;

  bool LoadData(const std::string& name);
  void SetData(std::shared_ptr<const AnimationSet> data);
  void AddClip(AnimationClip clip);  // adds to (a private copy of) the data

  // Starts the clip from its beginning, also when it is already playing. False for an
  // unknown clip (logged; the current one goes on).
  bool Play(const std::string& clip);
  void Stop();
  const std::string& currentClip() const;  // "" when none
  bool isPlaying() const;                  // a clip runs and has not reached its end
  double normalizedTime() const;           // 0..1 within the current cycle; 1 once ended

  void AddEventHandler(const std::string& eventName, std::function<void()> handler);
  void RemoveEventHandler(const std::string& eventName);
  // Also told of every clip end (each cycle of a looping clip).
  void SetCompleteHandler(std::function<void(const std::string& clip)> handler);

  void Advance(Time::Ticks delta);  // manual stepping for tests and tools

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool EnsureData();
  void Step(Time::Ticks delta, bool skipFresh);

  std::shared_ptr<const AnimationSet> data_;
  ClipPlayback play_;
  uint64_t playId_ = 0;
  int playFrame_ = -1;
  Time::Ticks frameTicks_ = 0;
  std::map<std::string, std::function<void()>, std::less<>> handlers_;
  std::function<void(const std::string&)> onComplete_;
};

}  // namespace plat
