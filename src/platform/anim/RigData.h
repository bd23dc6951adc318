#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Sprite.h"

namespace eng {

// A bone of a rig: placed relative to its parent (rig units, degrees), parents listed first.
struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

// A picture hung on a bone, drawn in slot order (first is farthest back). The sprite's pivot sits
// on the bone; a slot without a sprite draws nothing.
struct SlotData {
  std::string name;
  int bone = 0;
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white;
};

// One bone's offsets from its rest placement at one moment of a clip.
struct BoneKey {
  float time = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

struct BoneTrack {
  int bone = 0;
  std::vector<BoneKey> keys;  // by time; between keys the offsets ease in and out
};

struct ClipEvent {
  float time = 0.0f;
  std::string name;
};

// A named animation: bone tracks and events over its duration.
struct AnimationClipData {
  std::string name;
  float duration = 0.0f;
  std::vector<BoneTrack> tracks;
  std::vector<ClipEvent> events;  // by time
};

// The shared data of one character's art: what a skeleton instance plays and draws. It names the
// art: effect and sound tables and the character pool know a rig by its key.
class RigData {
 public:
  std::string key;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::map<std::string, AnimationClipData, std::less<>> clips;
  float height = 0.0f;  // bounds, rig units, feet to top
  float width = 0.0f;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const AnimationClipData* FindClip(std::string_view name) const;
  // The times of the clip's events of that name, in order; empty when the clip has none.
  std::vector<float> EventTimes(std::string_view clip, std::string_view event) const;
};

}  // namespace eng
