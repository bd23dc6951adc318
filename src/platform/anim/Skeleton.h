#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/RigData.h"
#include "platform/engine/Subscription.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Texture.h"
#include "platform/math/Vector2.h"

namespace eng {

// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine2 {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static Affine2 Make(float x, float y, float degrees, float scaleX, float scaleY);
  Affine2 operator*(const Affine2& inner) const;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

// One drawn part of a posed skeleton, in rig space: corners bottom-left, bottom-right, top-right,
// top-left, with the texture coordinates that go with them.
struct SkeletonQuad {
  const Texture* texture = nullptr;
  Vector2 corners[4];
  Vector2 uv[4];
  Color color;
};

// One playing instance of a rig: animation tracks (the later track wins on the bones it moves),
// queued clips, events, colours and the posed bones. Plain data, no scene: the world and UI
// components below own one each.
class Skeleton {
 public:
  static constexpr int kTracks = 4;

  using EventListener = std::function<void(std::string_view clip, const ClipEvent& event)>;
  using CompleteListener = std::function<void(std::string_view clip)>;

  explicit Skeleton(std::shared_ptr<const RigData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const std::shared_ptr<const RigData>& Data() const { return _data; }

  // Tracks are 0..kTracks-1; other numbers are ignored.
  // Plays the clip on the track from its start, dropping what was queued there. An unknown clip
  // changes nothing and returns false.
  bool SetAnimation(int track, std::string_view clip, bool loop);
  // Plays the clip after what the track plays now ends (a looping clip: at the end of its loop),
  // plus delay seconds. On an empty track it starts at once. Unknown clips are skipped (false).
  bool AddAnimation(int track, std::string_view clip, bool loop, float delay = 0.0f);
  void ClearTrack(int track);
  void ClearTracks();
  // The clip a track plays ("" for none), its time, and whether a one-shot has run out.
  std::string_view CurrentClip(int track) const;
  float TrackTime(int track) const;
  // Moves a track's clip to a time without running the events before it.
  void SetTrackTime(int track, float time);
  bool IsComplete(int track) const;

  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }

  // Advances every track by deltaTime × TimeScale, runs events and completions in time order,
  // and poses the bones.
  void Update(float deltaTime);
  // Poses the bones for the tracks as they are, without moving time.
  void Pose();

  // Rig space (feet at the origin, y up, rig units).
  const Affine2& BoneMatrix(int bone) const { return _world[static_cast<std::size_t>(bone)]; }
  // A bone's position; the origin for a name the rig lacks.
  Vector2 BonePosition(std::string_view name) const;
  bool HasBone(std::string_view name) const { return _data->FindBone(name) >= 0; }

  // The tint of the whole skeleton; its alpha fades it.
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // Added on top of the art: black adds nothing, white or red flash it.
  Color BlackColor() const { return _black; }
  void SetBlackColor(Color color) { _black = color; }
  // A slot's own tint (a team ring's colour); unknown slots are ignored.
  void SetSlotColor(std::string_view slot, Color color);
  Color SlotColor(std::string_view slot) const;

  Subscription OnEvent(EventListener listener);
  Subscription OnComplete(CompleteListener listener);

  // The visible parts in draw order.
  std::vector<SkeletonQuad> Quads() const;

 private:
  struct Entry {
    const AnimationClipData* clip = nullptr;
    bool loop = false;
    float time = 0.0f;
    float delay = 0.0f;  // queued entries: seconds after the current one ends
    bool fresh = true;   // events at time 0 fire on its first step
    bool complete = false;
  };
  struct Track {
    Entry current;
    std::vector<Entry> queue;
    bool playing = false;
    int generation = 0;  // changes when the track is set or cleared, also from inside a listener
  };
  template <class Listener>
  struct Listeners {
    std::vector<std::shared_ptr<Listener>> entries;
  };

  Track* FindTrack(int track);
  const Track* FindTrack(int track) const;
  void Advance(Track& track, float step);
  void FireEvents(const AnimationClipData& clip, float from, float to, bool inclusive);
  void FireComplete(const AnimationClipData& clip);

  std::shared_ptr<const RigData> _data;
  std::array<Track, kTracks> _tracks;
  std::vector<Affine2> _world;
  std::vector<Color> _slotColors;
  Color _color = Color::white;
  Color _black = Color::black;
  float _timeScale = 1.0f;
  std::shared_ptr<Listeners<EventListener>> _eventListeners = std::make_shared<Listeners<EventListener>>();
  std::shared_ptr<Listeners<CompleteListener>> _completeListeners = std::make_shared<Listeners<CompleteListener>>();
};

}  // namespace eng
