#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace eng {

// A sound source on a scene object, playing through the process's output (Audio::Current): the
// music track, or one of the effect channels. One object holds the music source; effect sources
// share their channel's volume. Volume() and SetVolume() make it fade with Tweens::Fade.
class AudioSource : public Component {
 public:
  // Music by default.
  void SetMusic() { _channel = -1; }
  // An effect channel, 0..AudioBackend::kMaxEffectChannels-1 (std::out_of_range otherwise).
  void SetEffectChannel(int channel);
  bool IsMusic() const { return _channel < 0; }
  int Channel() const { return _channel; }

  // The clip Play plays. Changing the music source's clip stops the track.
  const ClipPtr& Clip() const { return _clip; }
  void SetClip(ClipPtr clip);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }

  float Volume() const;
  void SetVolume(float volume);
  // Music only; effects play at their own pitch.
  float Pitch() const;
  void SetPitch(float pitch);
  // Seconds into the music source's clip; 0 while the track holds another one.
  double Time() const;
  void SetTime(double seconds);
  bool IsPlaying() const;

  // Music: the clip from its start. Effects: the clip once, over what the channel plays.
  void Play();
  void Stop();
  // Effects and music alike: the clip once on the effect channel (music sources use channel 0).
  void PlayOneShot(const ClipPtr& clip);

 private:
  bool HoldsTrack() const;

  int _channel = -1;
  ClipPtr _clip;
  bool _loop = true;
};

}  // namespace eng
