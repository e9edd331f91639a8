#pragma once
// Stand-in for a skeletal animation runtime: no bones or drawing, but the timing the game
// relies on. Animations, their durations and named events, and skins come from
// resources/anim/<data>.json (see AnimationSet). Per track, one current entry plays and
// queued entries follow. Time advances in this component's Update by the frame's game time
// times timeScale; an entry does not advance in the frame it was set, so an event at t
// fires on the frame where a Wait(t) started together with it resumes.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimationSet.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/anim/AnimationClip.h"
#include "platform/engine/Component.h"

namespace plat {

class SkeletonAnimation : public Component {
 public:
  explicit SkeletonAnimation(std::string dataName = "");

  std::string skeletonDataName;  // loaded at Awake or at first use
  float timeScale = 1;

  bool LoadData(const std::string& dataName);  // false (logged) when missing or invalid
  void SetData(std::shared_ptr<const AnimationSet> data);
  const AnimationSet* data() const;

  // Replaces the track's entry and its queue. False (and nothing changes) for an unknown name.
  bool SetAnimation(int track, const std::string& name, bool loop);
  // Queues after the current entry: delay > 0 starts it that many seconds after the current
  // entry's start, delay <= 0 at the current entry's next completion. On an empty track it
  // starts after delay seconds.
  bool AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
  void ClearTrack(int track);
  void ClearTracks();
  const std::string& AnimationName() const;  // track 0's current entry ("" when none)
  std::optional<TrackEntry> GetCurrent(int track) const;
  // The current entry's clip (null when none) and seconds since it started (0 when none),
  // for callers that read them every frame without building a TrackEntry.
  const AnimationClip* CurrentClip(int track) const;
  double CurrentTrackTime(int track) const;

  bool SetSkin(const std::string& skinName);  // false (skin kept) when the data has no such skin
  bool HasSkin(const std::string& skinName) const;
  const std::string& skinName() const { return skin_; }
  void SetSlotsToSetupPose() {}  // nothing to reset without bones; kept for callers' sequences

  using EventHandler = std::function<void(const TrackEntry& entry, const std::string& eventName)>;
  using CompleteHandler = std::function<void(const TrackEntry& entry)>;
  int AddEventListener(EventHandler h);
  int AddCompleteListener(CompleteHandler h);
  void RemoveListener(int id);

  // Moves every track on by delta game ticks (already scaled), entries set this frame included.
  void Advance(Time::Ticks delta);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Entry {
    uint64_t id = 0;
    ClipPlayback play;
    float delay = 0;        // queued entries only
    int setFrame = -1;      // not advanced in this frame
  };
  struct Track {
    std::optional<Entry> current;
    std::deque<Entry> queue;
  };
  bool EnsureData();
  const AnimationClip* FindClip(const std::string& name);
  Entry MakeEntry(const AnimationClip* clip, bool loop, Time::Ticks start);
  void AdvanceTrack(int index, Time::Ticks delta, bool skipFresh);
  // Promotes the first queued entry when due; overshoot: ticks the old entry ran past it.
  bool StartQueuedIfDue(int index, bool completedNow, Time::Ticks overshoot);
  TrackEntry View(int index, const Entry& e) const;
  bool StillCurrent(int index, uint64_t id) const;
  void FireEvent(const TrackEntry& e, const std::string& name);
  void FireComplete(const TrackEntry& e);

  std::shared_ptr<const AnimationSet> data_;
  std::vector<Track> tracks_;
  std::string skin_;
  uint64_t nextEntry_ = 1;
  int nextListener_ = 1;
  std::vector<std::pair<int, EventHandler>> eventHandlers_;
  std::vector<std::pair<int, CompleteHandler>> completeHandlers_;
  Time::Ticks frameTicks_ = 0;  // game time last seen by Update
};

}  // namespace plat
