/*
 * Plays named clips on numbered tracks and reports their events and completions to listeners. Each
 * Update turns the game time passed into scaled ticks and runs AdvanceTrack per track, which moves
 * the current entry, fires callbacks and hands over to the queue through StartQueuedIfDue.
 * Callbacks may call back into this object, so entries carry unique ids and StillCurrent is asked
 * again after every callback. Clips are looked up in the shared data set, which is loaded on first
 * need; replacing that set drops all tracks.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <cmath>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"

namespace plat {

SkeletonAnimation::SkeletonAnimation(std::string dataName) : skeletonDataName(std::move(dataName)) {}

// A failed load returns before anything is assigned, so the old data, tracks and skin stay in use.
bool SkeletonAnimation::LoadData(const std::string& dataName) {
  auto set = AnimationSet::Load(dataName);
  if (!set) return false;
  // EnsureData passes this very member as dataName; the self-assignment is harmless.
  skeletonDataName = dataName;
  SetData(std::move(set));
  return true;
}

void SkeletonAnimation::SetData(std::shared_ptr<const AnimationSet> data) {
  data_ = std::move(data);
  // Entries hold clip pointers looked up in the previous set, so they must go when it is replaced.
  // Listeners are kept.
  tracks_.clear();
  skin_.clear();
  if (data_ && !data_->skins.empty()) skin_ = data_->skins.front();
}

const AnimationSet* SkeletonAnimation::data() const { return data_.get(); }

// A failed load is not remembered: while data_ is null and a name is set, each call tries again.
// Data given through SetData needs no name.
bool SkeletonAnimation::EnsureData() {
  if (!data_ && !skeletonDataName.empty()) LoadData(skeletonDataName);
  return data_ != nullptr;
}

const AnimationClip* SkeletonAnimation::FindClip(const std::string& name) {
  if (!EnsureData()) {
    Log::Error("SkeletonAnimation on " + gameObject()->name + ": no skeleton data");
    return nullptr;
  }
  const AnimationClip* clip = data_->Find(name);
  if (!clip) Log::Error("SkeletonAnimation " + data_->name + ": no animation \"" + name + "\"");
  return clip;
}

SkeletonAnimation::Entry SkeletonAnimation::MakeEntry(const AnimationClip* clip, bool loop, Time::Ticks start) {
  Entry e;
  // Ids are never reused, so restarting the same clip still counts as a different entry in
  // StillCurrent.
  e.id = nextEntry_++;
  e.play = ClipPlayback(clip, loop, start);
  e.setFrame = Time::frameCount();
  return e;
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  if (track < 0) return false;
  // Looked up before the track is touched, so an unknown name neither grows tracks_ nor clears a
  // queue.
  const AnimationClip* clip = FindClip(name);
  if (!clip) return false;
  // Tracks below the requested one are created empty: track 2 on an empty list gives three.
  if (int(tracks_.size()) <= track) tracks_.resize(size_t(track) + 1);
  Track& t = tracks_[size_t(track)];
  t.queue.clear();
  t.current = MakeEntry(clip, loop, 0);
  return true;
}

bool SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  if (track < 0) return false;
  const AnimationClip* clip = FindClip(name);
  if (!clip) return false;
  if (int(tracks_.size()) <= track) tracks_.resize(size_t(track) + 1);
  Track& t = tracks_[size_t(track)];
  if (!t.current && t.queue.empty()) {
    // With nothing to wait behind, the delay becomes a negative start time: a delay of 0.5 starts
    // the clip at -0.5 s.
    t.current = MakeEntry(clip, loop, -Time::SecondsToTicks(delay));
    return true;
  }
  Entry e = MakeEntry(clip, loop, 0);
  e.delay = delay;
  t.queue.push_back(std::move(e));
  return true;
}

void SkeletonAnimation::ClearTrack(int track) {
  // The slot is blanked, not erased, so the other tracks keep their indices. No completion is
  // fired.
  if (track >= 0 && track < int(tracks_.size())) tracks_[size_t(track)] = Track{};
}

void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

const std::string& SkeletonAnimation::AnimationName() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string kNone;
  if (tracks_.empty() || !tracks_[0].current || !tracks_[0].current->play.clip()) return kNone;
  return tracks_[0].current->play.clip()->name;
}

std::optional<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
  if (track < 0 || track >= int(tracks_.size()) || !tracks_[size_t(track)].current) return std::nullopt;
  return View(track, *tracks_[size_t(track)].current);
}

const AnimationClip* SkeletonAnimation::CurrentClip(int track) const {
  if (track < 0 || track >= int(tracks_.size()) || !tracks_[size_t(track)].current) return nullptr;
  return tracks_[size_t(track)].current->play.clip();
}

double SkeletonAnimation::CurrentTrackTime(int track) const {
  if (track < 0 || track >= int(tracks_.size()) || !tracks_[size_t(track)].current) return 0;
  return Time::TicksToSeconds(tracks_[size_t(track)].current->play.time());
}

bool SkeletonAnimation::SetSkin(const std::string& skinName) {
  // Must come before skin_ is written: this check may load the data, and SetData resets skin_ to
  // the first skin.
  if (!HasSkin(skinName)) {
    Log::Warning("SkeletonAnimation " + skeletonDataName + ": no skin \"" + skinName + "\"");
    return false;
  }
  skin_ = skinName;
  return true;
}

bool SkeletonAnimation::HasSkin(const std::string& skinName) const {
  // Loading on demand changes members, hence the cast; a first query can therefore do the work of
  // LoadData.
  const_cast<SkeletonAnimation*>(this)->EnsureData();
  return data_ && data_->HasSkin(skinName);
}

int SkeletonAnimation::AddEventListener(EventHandler h) {
  // Both listener lists draw from one counter, so RemoveListener can search both with a bare id
  // and hit only one listener.
  int id = nextListener_++;
  eventHandlers_.emplace_back(id, std::move(h));
  return id;
}

int SkeletonAnimation::AddCompleteListener(CompleteHandler h) {
  int id = nextListener_++;
  completeHandlers_.emplace_back(id, std::move(h));
  return id;
}

void SkeletonAnimation::RemoveListener(int id) {
  std::erase_if(eventHandlers_, [id](const auto& p) { return p.first == id; });
  std::erase_if(completeHandlers_, [id](const auto& p) { return p.first == id; });
}

TrackEntry SkeletonAnimation::View(int index, const Entry& e) const {
  TrackEntry v;
  v.trackIndex = index;
  if (e.play.clip()) {
    v.animationName = e.play.clip()->name;
    v.duration = e.play.clip()->duration;
  }
  v.loop = e.play.loop();
  v.trackTime = Time::TicksToSeconds(e.play.time());
  return v;
}

bool SkeletonAnimation::StillCurrent(int index, uint64_t id) const {
  return index < int(tracks_.size()) && tracks_[size_t(index)].current && tracks_[size_t(index)].current->id == id;
}

void SkeletonAnimation::FireEvent(const TrackEntry& e, const std::string& name) {
  // Because of the copy, a listener removed during this round is still called in it, and one added
  // waits for the next event.
  auto handlers = eventHandlers_;  // handlers may add or remove listeners
  for (auto& [id, h] : handlers) {
    try {
      h(e, name);
    } catch (...) {
      // Caught per handler, so one that throws neither silences the rest nor interrupts the
      // track's advance.
      Engine::Get().ReportException(std::current_exception(), "SkeletonAnimation event");
    }
  }
}

void SkeletonAnimation::FireComplete(const TrackEntry& e) {
  auto handlers = completeHandlers_;
  for (auto& [id, h] : handlers) {
    try {
      h(e);
    } catch (...) {
      Engine::Get().ReportException(std::current_exception(), "SkeletonAnimation complete");
    }
  }
}

// A positive delay is measured on the current entry's own time, whatever its completions;
// otherwise only completedNow lets the queue move. Only the front entry is tested.
bool SkeletonAnimation::StartQueuedIfDue(int index, bool completedNow, Time::Ticks overshoot) {
  Track& t = tracks_[size_t(index)];
  if (t.queue.empty() || !t.current) return false;
  Entry& q = t.queue.front();
  if (q.delay > 0) {
    Time::Ticks due = Time::SecondsToTicks(q.delay);
    if (t.current->play.time() < due) return false;
    // Replaces the caller's value: with a delay of 0.5 s and the old entry at 0.52 s, the new one
    // starts 0.02 s in.
    overshoot = t.current->play.time() - due;
  } else if (!completedNow) {
    return false;
  }
  Entry next = std::move(q);
  t.queue.pop_front();
  // Drops the frame stamp from AddAnimation, so an entry queued and promoted in the same frame is
  // not held back by skipFresh.
  next.setFrame = -1;
  t.current = std::move(next);
  // Spends the leftover time on the new entry, which may fire callbacks or promote the next one in
  // turn. Those callbacks can resize tracks_, so t must not be used after this call.
  AdvanceTrack(index, std::max<Time::Ticks>(overshoot, 0), false);
  return true;
}

void SkeletonAnimation::AdvanceTrack(int index, Time::Ticks delta, bool skipFresh) {
  if (!tracks_[size_t(index)].current) return;
  Entry& current = *tracks_[size_t(index)].current;
  if (skipFresh && current.setFrame == Time::frameCount()) return;
  // Most frames pass no event and no end: no callback can run, so no copy is needed.
  if (current.play.AdvanceQuietly(delta)) {
    // No completion happened on this path, so only a queued entry with a positive delay can start
    // here.
    StartQueuedIfDue(index, false, 0);
    return;
  }
  // Work on a copy: a callback may replace the entry while it is being advanced.
  Entry work = current;
  const uint64_t id = work.id;
  bool promoted = false;
  work.play.Advance(
      delta,
      [&](const AnimationEventKey& key) {
        FireEvent(View(index, work), key.name);
        return StillCurrent(index, id);
      },
      [&]() {
        FireComplete(View(index, work));
        if (!StillCurrent(index, id)) return false;
        // StartQueuedIfDue reads the time from the track's entry, not from the copy, so the copy's
        // progress is stored first.
        tracks_[size_t(index)].current->play = work.play;
        // Ticks already spent past the end: a one-shot clip of 1000 ticks at time 1030 leaves 30
        // for its successor.
        Time::Ticks over = work.play.loop() ? work.play.cycleTime()
                                            : work.play.time() - work.play.clip()->durationTicks;
        promoted = StartQueuedIfDue(index, true, over);
        return !promoted;
      });
  // After a promotion or replacement the track belongs to another entry, and writing the old
  // progress back would overwrite it.
  if (promoted || !StillCurrent(index, id)) return;
  tracks_[size_t(index)].current->play = work.play;
  StartQueuedIfDue(index, false, 0);
}

void SkeletonAnimation::Advance(Time::Ticks delta) {
  // The size is read on each pass because callbacks may clear or add tracks. Negative deltas count
  // as zero.
  for (size_t i = 0; i < tracks_.size(); ++i) AdvanceTrack(int(i), std::max<Time::Ticks>(delta, 0), false);
}

void SkeletonAnimation::Awake() {
  EnsureData();
  frameTicks_ = Time::timeTicks();
}

// Restarts the measurement, so game time that passed while disabled is not played back in one
// jump.
void SkeletonAnimation::OnEnable() { frameTicks_ = Time::timeTicks(); }

void SkeletonAnimation::Update() {
  Time::Ticks now = Time::timeTicks();
  Time::Ticks delta = now - frameTicks_;
  frameTicks_ = now;
  // A scale of 1 skips the floating-point round trip and keeps ticks exact. Zero or a negative
  // scale pauses; clips never run backwards. For example, 333 ticks at 0.5 give 167.
  if (timeScale != 1.0f) delta = timeScale > 0 ? Time::Ticks(std::llround(double(delta) * timeScale)) : 0;
  for (size_t i = 0; i < tracks_.size(); ++i) AdvanceTrack(int(i), std::max<Time::Ticks>(delta, 0), true);
}

}  // namespace plat
