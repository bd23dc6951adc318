#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MusicStream.h"

namespace eng {

// One call made on the recording backend.
struct AudioEvent {
  enum class Kind { PlayMusic, StopMusic, MusicVolume, MusicPitch, MusicPosition, PlayEffect, EffectVolume, StopEffects };

  Kind kind = Kind::PlayMusic;
  std::string clip;   // PlayMusic and PlayEffect: the clip's name, empty for none
  int channel = -1;   // the effect calls
  float value = 0.0f; // the volume, pitch or position set; for PlayEffect the channel's volume then
  bool loop = false;  // PlayMusic
  double time = 0.0;  // Clock::Current().MonotonicSeconds() at the call

  bool operator==(const AudioEvent&) const = default;
};

// Silent output that keeps the log of calls and the state a device would have. The music position
// follows the current clock, so under a ManualClock it moves only when the test advances time.
// Also serves as the fallback output when no sound device opens (with the log off).
class RecordingAudioBackend final : public AudioBackend {
 public:
  RecordingAudioBackend();

  void PlayMusic(ClipPtr clip, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetMusicPitch(float pitch) override;
  void SetMusicPosition(double seconds) override;
  double MusicPosition() const override;
  bool IsMusicPlaying() const override;
  const ClipPtr& MusicClip() const override;
  float MusicVolume() const override;
  float MusicPitch() const override;

  void PlayEffect(int channel, ClipPtr clip) override;
  void SetEffectVolume(int channel, float volume) override;
  float EffectVolume(int channel) const override;
  void StopEffects(int channel) override;

  const std::vector<AudioEvent>& Events() const { return _events; }
  // The names of the clips played on an effect channel, oldest first.
  std::vector<std::string> EffectsPlayed(int channel) const;
  void ClearEvents() { _events.clear(); }
  void SetRecording(bool on) { _recording = on; }

 private:
  void Record(AudioEvent event);
  // Brings the music position up to the clock.
  void Sync() const;

  mutable MusicStream _music;
  mutable double _syncedAt = 0.0;
  ClipPtr _musicClip;
  std::array<float, kMaxEffectChannels> _effectVolumes{};
  std::vector<AudioEvent> _events;
  bool _recording = true;
};

}  // namespace eng
