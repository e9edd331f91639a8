#pragma once
// A named set of clips and skins, loaded from resources/anim/<name>.json:
//   {"animations": {"attack": {"duration": 0.5, "loop": false,
//                              "events": {"active": 0.25, "end": 0.5}}},
//    "skins": ["default", "skin_knight"]}
// "events" may also be a list: [{"name": "active", "time": 0.25}, ...]; a name may map to a
// list of times. Event times must lie within [0, duration]; durations must be > 0.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace plat {

class AnimationSet {
 public:
  std::string name;
  std::map<std::string, AnimationClip, std::less<>> animations;
  std::vector<std::string> skins;

  const AnimationClip* Find(std::string_view clip) const;
  bool HasSkin(std::string_view skin) const;

  // Throws plat::JsonError on malformed text or invalid values.
  static std::shared_ptr<const AnimationSet> Parse(std::string_view text, std::string name = "");
  // Cached per name; nullptr (and an error logged) when the file is missing or invalid.
  static std::shared_ptr<const AnimationSet> Load(const std::string& name);
  static void ClearCache();
};

}  // namespace plat
