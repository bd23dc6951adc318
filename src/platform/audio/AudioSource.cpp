/*
 * Turns calls on a source into calls on the current output, either for the music track or for an
 * effect channel. The track is shared, so a music source may seek or stop it only while its own
 * clip is on it. Volume and pitch are kept by the output, so sources on the same track or channel
 * share them.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"

namespace eng {

void AudioSource::SetEffectChannel(int channel) {
  // A bad channel throws here, before the assignment, so the old one stays.
  Audio::Current().EffectVolume(channel);  // checks the channel
  _channel = channel;
}

// Compares clip pointers, so two music sources with the same clip both count as holding the track.
bool AudioSource::HoldsTrack() const { return IsMusic() && _clip && Audio::Current().MusicClip() == _clip; }

void AudioSource::SetClip(ClipPtr clip) {
  if (clip == _clip) return;
  // Must run before _clip changes, since HoldsTrack compares the old clip.
  if (HoldsTrack()) Audio::Current().StopMusic();
  _clip = std::move(clip);
}

float AudioSource::Volume() const {
  AudioBackend& out = Audio::Current();
  return IsMusic() ? out.MusicVolume() : out.EffectVolume(_channel);
}

void AudioSource::SetVolume(float volume) {
  AudioBackend& out = Audio::Current();
  if (IsMusic()) {
    out.SetMusicVolume(volume);
  } else {
    out.SetEffectVolume(_channel, volume);
  }
}

float AudioSource::Pitch() const { return IsMusic() ? Audio::Current().MusicPitch() : 1.0f; }

void AudioSource::SetPitch(float pitch) {
  if (IsMusic()) Audio::Current().SetMusicPitch(pitch);
}

double AudioSource::Time() const { return HoldsTrack() ? Audio::Current().MusicPosition() : 0.0; }

void AudioSource::SetTime(double seconds) {
  if (HoldsTrack()) Audio::Current().SetMusicPosition(seconds);
}

bool AudioSource::IsPlaying() const { return HoldsTrack() && Audio::Current().IsMusicPlaying(); }

void AudioSource::Play() {
  if (!_clip) return;
  if (IsMusic()) {
    Audio::Current().PlayMusic(_clip, _loop);
  } else {
    Audio::Current().PlayEffect(_channel, _clip);
  }
}

void AudioSource::Stop() {
  if (IsMusic()) {
    if (HoldsTrack()) Audio::Current().StopMusic();
  } else {
    Audio::Current().StopEffects(_channel);
  }
}

// A music source uses effect channel 0, which leaves the track playing.
void AudioSource::PlayOneShot(const ClipPtr& clip) { Audio::Current().PlayEffect(IsMusic() ? 0 : _channel, clip); }

}  // namespace eng
