/*
 * Turns JSON text into checked, immutable clip sets and shares them by name. Load looks in a
 * mutex-guarded cache first, then reads the resource and hands it to Parse, which builds each clip
 * through ReadClip and AddEvent. Bad data travels up as JsonError; callers of Parse see it, while
 * Load logs it and returns null. Playback relies on what is established here: positive durations
 * and events in tick order.
 */
#include "platform/anim/AnimationSet.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"

namespace plat {
namespace {

double ReadSeconds(const json::Value& v, const std::string& what) {
  if (!v.is_number()) throw JsonError(what + ": expected a number");
  double d = v.get<double>();
  if (!std::isfinite(d) || d < 0) throw JsonError(what + ": expected a non-negative number");
  return d;
}

void AddEvent(AnimationClip& clip, std::string name, const json::Value& time) {
  double t = ReadSeconds(time, clip.name + "." + name);
  if (t > clip.duration) throw JsonError(clip.name + "." + name + ": event after the clip's end");
  clip.events.push_back({std::move(name), t, Time::SecondsToTicks(t)});
}

AnimationClip ReadClip(const std::string& name, const json::Value& j) {
  if (!j.is_object()) throw JsonError(name + ": expected an object");
  AnimationClip clip;
  clip.name = name;
  if (!j.contains("duration")) throw JsonError(name + ": missing duration");
  clip.duration = ReadSeconds(j["duration"], name + ".duration");
  if (clip.duration <= 0) throw JsonError(name + ": duration must be above 0");
  clip.durationTicks = Time::SecondsToTicks(clip.duration);
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) throw JsonError(name + ".loop: expected a bool");
    clip.loop = j["loop"].get<bool>();
  }
  if (j.contains("events")) {
    const auto& ev = j["events"];
    if (ev.is_object()) {
      for (const auto& [key, val] : ev.items()) {
        if (val.is_array()) {
          for (const auto& t : val) AddEvent(clip, key, t);
        } else {
          AddEvent(clip, key, val);
        }
      }
    } else if (ev.is_array()) {
      for (const auto& e : ev) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("time"))
          throw JsonError(name + ".events: expected {\"name\":..., \"time\":...}");
        AddEvent(clip, e["name"].get<std::string>(), e["time"]);
      }
    } else {
      throw JsonError(name + ".events: expected an object or a list");
    }
  }
  // ClipPlayback walks the list forward and stops at the first event still ahead, so an unsorted
  // early event would be held up behind a later one. The stable sort keeps events on the same tick
  // in the order they were read.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.ticks < b.ticks; });
  return clip;
}

struct Cache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AnimationSet>, std::less<>> sets;
};
Cache& TheCache() {
  static Cache c;
  return c;
}

}  // namespace

// The pointer leads into this set's map, so it is valid only while the caller keeps the set alive;
// null for an unknown name.
const AnimationClip* AnimationSet::Find(std::string_view clip) const {
  auto it = animations.find(clip);
  return it == animations.end() ? nullptr : &it->second;
}

bool AnimationSet::HasSkin(std::string_view skin) const {
  return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

std::shared_ptr<const AnimationSet> AnimationSet::Parse(std::string_view text, std::string name) {
  json::Value root = json::Parse(text);
  if (!root.is_object()) throw JsonError("animation set: expected an object");
  auto set = std::make_shared<AnimationSet>();
  set->name = std::move(name);
  if (root.contains("animations")) {
    const auto& anims = root["animations"];
    if (!anims.is_object()) throw JsonError("animations: expected an object");
    for (const auto& [key, val] : anims.items()) set->animations.emplace(key, ReadClip(key, val));
  }
  if (root.contains("skins")) {
    const auto& skins = root["skins"];
    if (!skins.is_array()) throw JsonError("skins: expected a list");
    for (const auto& s : skins) {
      if (!s.is_string()) throw JsonError("skins: expected names");
      set->skins.push_back(s.get<std::string>());
    }
  }
  return set;
}

// The lock is not held while reading and parsing, so two threads may both parse the same name.
// emplace then keeps the first result and both callers get that one. Failures are not cached, so a
// later call tries again and logs again.
std::shared_ptr<const AnimationSet> AnimationSet::Load(const std::string& name) {
  Cache& c = TheCache();
  {
    std::lock_guard lock(c.mutex);
    if (auto it = c.sets.find(name); it != c.sets.end()) return it->second;
  }
  auto bytes = Resources::LoadBytes("anim/" + name + ".json");
  if (!bytes) {
    Log::Error("animation data not found: anim/" + name + ".json");
    return nullptr;
  }
  std::shared_ptr<const AnimationSet> set;
  try {
    set = Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), name);
  } catch (const std::exception& e) {
    Log::Error("animation data anim/" + name + ".json: " + e.what());
    return nullptr;
  }
  std::lock_guard lock(c.mutex);
  return c.sets.emplace(name, set).first->second;
}

// Sets still held through a shared_ptr live on; the next Load of such a name parses a separate new
// copy.
void AnimationSet::ClearCache() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  c.sets.clear();
}

}  // namespace plat
