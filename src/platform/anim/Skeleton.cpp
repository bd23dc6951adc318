/*
 * Plays a rig's clips on a fixed set of tracks and turns them into bone transforms and textured
 * quads. SetAnimation and AddAnimation fill a track; Update moves the playing tracks forward,
 * notifies listeners and then calls Pose, which computes the world transforms that BonePosition
 * and Quads read. A changed track therefore shows only after the next pose. Track entries point at
 * clips inside the rig, which the skeleton keeps alive by sharing its ownership.
 */
#include "platform/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/detail/Report.h"
#include "platform/math/Mathf.h"

namespace eng {

namespace {

float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

// Expects keys sorted by time and holds the first or last key outside their range. Between keys it
// eases: from rotation 0 at 0 s to 20 at 0.4 s, time 0.1 is a quarter of the way, which SmoothStep
// turns into 0.156, giving about 3.1 degrees. Angles mix as plain numbers, with no search for the
// shorter turn.
BoneKey Evaluate(const std::vector<BoneKey>& keys, float time) {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  if (time >= keys.back().time) return keys.back();
  const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const BoneKey& k) { return t < k.time; });
  const BoneKey& b = *next;
  const BoneKey& a = *(next - 1);
  const float span = b.time - a.time;
  const float t = span > 0.0f ? SmoothStep((time - a.time) / span) : 1.0f;
  const auto mix = [t](float x, float y) { return x + (y - x) * t; };
  return {time, mix(a.x, b.x), mix(a.y, b.y), mix(a.rotation, b.rotation), mix(a.scaleX, b.scaleX), mix(a.scaleY, b.scaleY)};
}

template <class Listeners, class... Args>
void Notify(const std::shared_ptr<Listeners>& listeners, const Args&... args) {
  // A copy: a listener may add or remove listeners.
  const auto entries = listeners->entries;
  // The copy shares the listener objects, so one removed meanwhile is found empty and skipped, and
  // one added waits for the next notification.
  for (const auto& listener : entries) {
    if (*listener) {
      detail::Guarded([] { return std::string("skeleton listener"); }, [&] { (*listener)(args...); });
    }
  }
}

template <class Listeners, class Listener>
Subscription Add(const std::shared_ptr<Listeners>& listeners, Listener listener) {
  auto entry = std::make_shared<Listener>(std::move(listener));
  listeners->entries.push_back(entry);
  // Weak references keep the subscription from extending the life of the list, and cancelling
  // after the skeleton is gone does nothing.
  return Subscription([weak = std::weak_ptr<Listeners>(listeners), entry = std::weak_ptr<Listener>(entry)] {
    auto list = weak.lock();
    auto item = entry.lock();
    if (!list || !item) return;
    *item = nullptr;  // a notification in progress skips it
    std::erase(list->entries, item);
  });
}

}  // namespace

// Scales first, then rotates, then moves. Positive degrees turn x towards y: at 90 degrees and
// scale 1 the point (1, 0) lands on (0, 1).
Affine2 Affine2::Make(float x, float y, float degrees, float scaleX, float scaleY) {
  const float radians = degrees * Mathf::Deg2Rad;
  const float cos = std::cos(radians);
  const float sin = std::sin(radians);
  return {cos * scaleX, sin * scaleX, -sin * scaleY, cos * scaleY, x, y};
}

// The right-hand transform applies first, so parent * local carries a bone's own space into its
// parent's.
Affine2 Affine2::operator*(const Affine2& m) const {
  return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d, a * m.tx + c * m.ty + tx,
          b * m.tx + d * m.ty + ty};
}

// The data must not be null. Slot colours are copied so that tinting one skeleton leaves the
// shared rig alone, and posing here makes bone positions valid before the first Update.
Skeleton::Skeleton(std::shared_ptr<const RigData> data) : _data(std::move(data)) {
  _world.resize(_data->bones.size());
  for (const SlotData& slot : _data->slots) _slotColors.push_back(slot.color);
  Pose();
}

Skeleton::Track* Skeleton::FindTrack(int track) {
  return track >= 0 && track < kTracks ? &_tracks[static_cast<std::size_t>(track)] : nullptr;
}

const Skeleton::Track* Skeleton::FindTrack(int track) const {
  return track >= 0 && track < kTracks ? &_tracks[static_cast<std::size_t>(track)] : nullptr;
}

// Replaces the current clip and drops the queue. Raising the generation makes an Advance in
// progress on this track stop, and a false result leaves the track as it was.
bool Skeleton::SetAnimation(int index, std::string_view clip, bool loop) {
  Track* track = FindTrack(index);
  const AnimationClipData* data = _data->FindClip(clip);
  if (track == nullptr || data == nullptr) return false;
  track->current = Entry{data, loop};
  track->queue.clear();
  track->playing = true;
  ++track->generation;
  return true;
}

bool Skeleton::AddAnimation(int index, std::string_view clip, bool loop, float delay) {
  Track* track = FindTrack(index);
  const AnimationClipData* data = _data->FindClip(clip);
  if (track == nullptr || data == nullptr) return false;
  // An idle track has nothing to wait for, so the clip starts at once and the delay is ignored.
  if (!track->playing) return SetAnimation(index, clip, loop);
  track->queue.push_back(Entry{data, loop, 0.0f, std::max(0.0f, delay)});
  return true;
}

void Skeleton::ClearTrack(int index) {
  if (Track* track = FindTrack(index)) {
    *track = Track{{}, {}, false, track->generation + 1};
  }
}

void Skeleton::ClearTracks() {
  for (int i = 0; i < kTracks; ++i) ClearTrack(i);
}

std::string_view Skeleton::CurrentClip(int index) const {
  const Track* track = FindTrack(index);
  return track != nullptr && track->playing ? std::string_view(track->current.clip->name) : std::string_view();
}

float Skeleton::TrackTime(int index) const {
  const Track* track = FindTrack(index);
  return track != nullptr && track->playing ? track->current.time : 0.0f;
}

void Skeleton::SetTrackTime(int index, float time) {
  Track* track = FindTrack(index);
  if (track == nullptr || !track->playing) return;
  track->current.time = std::max(0.0f, time);
  // Jumping fires none of the events passed over. Back at 0 the entry counts as fresh, so events
  // at time 0 fire on the next step.
  track->current.fresh = track->current.time <= 0.0f;
}

// Looping clips with a positive duration never become complete; they only notify at the end of a
// loop.
bool Skeleton::IsComplete(int index) const {
  const Track* track = FindTrack(index);
  return track != nullptr && track->playing && track->current.complete;
}

// The range excludes its start unless inclusive, so an event on the border of two steps fires
// once. The first step and the start of a new loop are inclusive, or events at time 0 would be
// lost.
void Skeleton::FireEvents(const AnimationClipData& clip, float from, float to, bool inclusive) {
  for (const ClipEvent& event : clip.events) {
    if ((inclusive ? event.time >= from : event.time > from) && event.time <= to) {
      Notify(_eventListeners, std::string_view(clip.name), event);
    }
  }
}

void Skeleton::FireComplete(const AnimationClipData& clip) { Notify(_completeListeners, std::string_view(clip.name)); }

void Skeleton::Advance(Track& track, float step) {
  // A listener may set or clear this very track; the generation tells, and the new clip starts
  // from the next step.
  const int generation = track.generation;
  const auto changed = [&] { return track.generation != generation; };
  // One step can run through several short queued clips. The limit of eight entries keeps a queue
  // of clips without length from holding up a single step.
  for (int entries = 0; entries < 8 && track.playing; ++entries) {
    Entry& entry = track.current;
    const AnimationClipData& clip = *entry.clip;
    const float duration = clip.duration;
    const float from = entry.time;
    const float to = from + step;
    const bool fresh = entry.fresh;
    entry.fresh = false;
    entry.time = to;
    float end = duration;  // when a queued clip may follow, in this entry's time
    // Entry time keeps growing and is not wrapped. With duration 1, a step from 0.9 to 1.2 fires
    // events after 0.9 up to 1.0, then the completion, then events from 0 to 0.2.
    if (entry.loop && duration > 0.0f) {
      const float c0 = std::floor(from / duration);
      const float c1 = std::floor(to / duration);
      if (c1 == c0) {
        FireEvents(clip, from - c0 * duration, to - c0 * duration, fresh);
      } else {
        FireEvents(clip, from - c0 * duration, duration, fresh);
        if (changed()) return;
        FireComplete(clip);
        if (changed()) return;
        FireEvents(clip, 0.0f, to - c1 * duration, true);
      }
      end = (c0 + 1.0f) * duration;
    } else {
      // Time runs on past the end, but events stop at the duration and the complete flag limits
      // the notification to one.
      FireEvents(clip, from, std::min(to, duration), fresh);
      if (changed()) return;
      if (!entry.complete && to >= duration) {
        entry.complete = true;
        FireComplete(clip);
      }
    }
    if (changed() || track.queue.empty()) return;
    const float startAt = end + track.queue.front().delay;
    if (to < startAt) return;
    // Time left over passes to the next clip, so chains don't drift: a clip of 1.0 s that reaches
    // 1.2 starts its successor, queued without delay, 0.2 s in.
    step = to - startAt;
    track.current = track.queue.front();
    track.queue.erase(track.queue.begin());
  }
}

void Skeleton::Update(float deltaTime) {
  // Clamped at 0, so a negative time scale pauses the clips and does not play them backwards.
  const float step = std::max(0.0f, deltaTime * _timeScale);
  for (Track& track : _tracks) {
    if (track.playing) Advance(track, step);
  }
  Pose();
}

void Skeleton::Pose() {
  const std::vector<BoneData>& bones = _data->bones;
  // Default keys mean the rest placement, which is what bones without a track in any playing clip
  // keep.
  std::vector<BoneKey> offsets(bones.size());
  for (const Track& track : _tracks) {
    if (!track.playing) continue;
    const AnimationClipData& clip = *track.current.clip;
    float time = track.current.time;
    if (track.current.loop && clip.duration > 0.0f) {
      time = std::fmod(time, clip.duration);
    } else {
      time = std::min(time, clip.duration);
    }
    for (const BoneTrack& bone : clip.tracks) {
      if (bone.bone >= 0 && bone.bone < static_cast<int>(bones.size())) {
        // A later track replaces an earlier one's offsets for the same bone; they are not blended.
        offsets[static_cast<std::size_t>(bone.bone)] = Evaluate(bone.keys, time);
      }
    }
  }
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const BoneData& bone = bones[i];
    const BoneKey& o = offsets[i];
    // Offsets add to place and angle but multiply the scale, so a default key changes nothing.
    const Affine2 local = Affine2::Make(bone.x + o.x, bone.y + o.y, bone.rotation + o.rotation, bone.scaleX * o.scaleX,
                                        bone.scaleY * o.scaleY);
    // The parent's transform must already be computed in this pass. A parent index that isn't
    // lower than the bone's own is ignored and the bone is treated as a root.
    _world[i] = bone.parent >= 0 && static_cast<std::size_t>(bone.parent) < i ? _world[static_cast<std::size_t>(bone.parent)] * local
                                                                               : local;
  }
}

// The position is in the skeleton's own space. An unknown bone gives a default vector, so the
// result alone doesn't tell whether the bone exists.
Vector2 Skeleton::BonePosition(std::string_view name) const {
  const int bone = _data->FindBone(name);
  return bone >= 0 ? Vector2{_world[static_cast<std::size_t>(bone)].tx, _world[static_cast<std::size_t>(bone)].ty} : Vector2{};
}

void Skeleton::SetSlotColor(std::string_view slot, Color color) {
  const int index = _data->FindSlot(slot);
  if (index >= 0) _slotColors[static_cast<std::size_t>(index)] = color;
}

Color Skeleton::SlotColor(std::string_view slot) const {
  const int index = _data->FindSlot(slot);
  return index >= 0 ? _slotColors[static_cast<std::size_t>(index)] : Color::clear;
}

Subscription Skeleton::OnEvent(EventListener listener) { return Add(_eventListeners, std::move(listener)); }
Subscription Skeleton::OnComplete(CompleteListener listener) { return Add(_completeListeners, std::move(listener)); }

// Quads come out in slot order, farthest back first, and skip slots that are invisible or have no
// sprite. They carry plain texture pointers without ownership, so they are meant for use while the
// rig lives.
std::vector<SkeletonQuad> Skeleton::Quads() const {
  std::vector<SkeletonQuad> quads;
  quads.reserve(_data->slots.size());
  for (std::size_t i = 0; i < _data->slots.size(); ++i) {
    const SlotData& slot = _data->slots[i];
    const Color color = _color * _slotColors[i];
    if (!slot.sprite || color.a <= 0.0f) continue;
    const Sprite& sprite = *slot.sprite;
    const Vector2 size = sprite.Size();
    const Vector2 pivot = sprite.Pivot();
    const Affine2& bone = _world[static_cast<std::size_t>(slot.bone)];
    // Places the pivot on the bone's origin: a 2 by 3 sprite with pivot (0.5, 0) spans x from -1
    // to 1 and y from 0 to 3.
    const float left = -pivot.x * size.x;
    const float bottom = -pivot.y * size.y;
    const Vector2 local[4] = {{left, bottom}, {left + size.x, bottom}, {left + size.x, bottom + size.y}, {left, bottom + size.y}};
    const float w = sprite.TextureRect().width;
    const float h = sprite.TextureRect().height;
    // Must list the corners in the same order as the positions above, or the picture would appear
    // twisted or mirrored.
    const Vector2 pixels[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    SkeletonQuad quad;
    quad.texture = sprite.GetTexture().get();
    quad.color = color;
    for (int k = 0; k < 4; ++k) {
      quad.corners[k] = bone.Apply(local[k]);
      quad.uv[k] = sprite.Uv(pixels[k].x, pixels[k].y);
    }
    quads.push_back(quad);
  }
  return quads;
}

}  // namespace eng
