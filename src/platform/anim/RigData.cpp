/*
 * Resolves names within one rig: bones and slots by a scan in list order, where the first match
 * wins, and clips by a map search.
 */
#include "platform/anim/RigData.h"

namespace eng {

int RigData::FindBone(std::string_view name) const {
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int RigData::FindSlot(std::string_view name) const {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer aims into the clips map, so it holds only while this rig and that entry live.
const AnimationClipData* RigData::FindClip(std::string_view name) const {
  const auto found = clips.find(name);
  return found != clips.end() ? &found->second : nullptr;
}

std::vector<float> RigData::EventTimes(std::string_view clip, std::string_view event) const {
  std::vector<float> times;
  if (const AnimationClipData* data = FindClip(clip)) {
    for (const ClipEvent& e : data->events) {
      if (e.name == event) times.push_back(e.time);
    }
  }
  return times;
}

}  // namespace eng
