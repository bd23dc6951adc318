#pragma once

#include <mutex>

#include "platform/audio/AudioClip.h"

namespace eng {

// The music track: one clip, its play position, volume and pitch. The main thread changes it; the
// mixer thread renders from it. Every member locks, so either side may call any of them.
class MusicStream {
 public:
  void Play(ClipPtr clip, bool loop);
  void Stop();
  void SetVolume(float volume);
  void SetPitch(float pitch);
  void SetPosition(double seconds);

  double Position() const;
  bool Playing() const;
  ClipPtr Clip() const;
  float Volume() const;
  float Pitch() const;

  // Adds `frames` interleaved frames of `channels` samples at `outputRate` into `out` (mixing, not
  // overwriting), moving the position as playback does.
  void Render(float* out, int frames, int channels, int outputRate);
  // Moves the position as `seconds` of playback would, without sound.
  void Advance(double seconds);

 private:
  // Position in clip frames; wraps when looping, stops at the end otherwise.
  void Step(double frames);

  mutable std::mutex _mutex;
  ClipPtr _clip;
  bool _loop = false;
  bool _playing = false;
  double _position = 0.0;
  float _volume = 1.0f;
  float _renderedVolume = 1.0f;  // where the last render ended, so volume changes ramp, not click
  float _pitch = 1.0f;
};

}  // namespace eng
