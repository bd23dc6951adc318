#pragma once

#include "platform/audio/AudioClip.h"

namespace eng {

// The sound output: one music track and a few effect channels.
//
// Music is one clip at a time, played from its start, pitched and seekable; it is mixed by us from
// the decoded samples, so pitch works for every clip. Effects are one-shots: any number overlap on
// a channel, and a channel's volume applies to all of them, also to those already sounding.
// Volumes and pitch are clamped to sane ranges instead of failing; a channel outside
// 0..kMaxEffectChannels-1 is a caller's fault and throws std::out_of_range.
class AudioBackend {
 public:
  static constexpr int kMaxEffectChannels = 16;
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 4.0f;

  virtual ~AudioBackend() = default;

  // Puts the clip on the music track and plays it from the start. No clip clears the track.
  virtual void PlayMusic(ClipPtr clip, bool loop) = 0;
  // Stops the track; the clip stays on it.
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;  // 0..1
  virtual void SetMusicPitch(float pitch) = 0;    // playback speed, 0.05..4
  // Seconds into the clip. Seeking past the end wraps for a looping track and stops otherwise.
  virtual void SetMusicPosition(double seconds) = 0;
  virtual double MusicPosition() const = 0;
  virtual bool IsMusicPlaying() const = 0;
  virtual const ClipPtr& MusicClip() const = 0;
  virtual float MusicVolume() const = 0;
  virtual float MusicPitch() const = 0;

  // Plays the clip once on the channel, overlapping what it already plays. No clip plays nothing.
  virtual void PlayEffect(int channel, ClipPtr clip) = 0;
  virtual void SetEffectVolume(int channel, float volume) = 0;  // 0..1
  virtual float EffectVolume(int channel) const = 0;
  virtual void StopEffects(int channel) = 0;

 protected:
  static float ClampVolume(float volume);
  static float ClampPitch(float pitch);
  static void CheckChannel(int channel);
};

}  // namespace eng
