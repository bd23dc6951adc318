/*
 * Imitates a sound device without making sound: each call goes to a log and changes the state that
 * the getters report. No thread drives the music; its position is caught up lazily by Sync, from
 * the clock time passed since the last Sync. A call that starts, stops, moves or re-pitches the
 * track must therefore Sync before it changes anything, or the elapsed time would be counted under
 * the new state.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include "platform/core/Clock.h"

namespace eng {

namespace {

double Now() { return Clock::Current().MonotonicSeconds(); }

std::string NameOf(const ClipPtr& clip) { return clip ? clip->Name() : std::string(); }

// Leaves the time at 0; Record stamps it, and only when the event is kept.
AudioEvent Event(AudioEvent::Kind kind, std::string clip, int channel = -1, float value = 0.0f, bool loop = false) {
  AudioEvent event;
  event.kind = kind;
  event.clip = std::move(clip);
  event.channel = channel;
  event.value = value;
  event.loop = loop;
  return event;
}

}  // namespace

RecordingAudioBackend::RecordingAudioBackend() : _syncedAt(Now()) { _effectVolumes.fill(1.0f); }

// Const because the getters need it too; the stream and the sync time are mutable for that reason.
// Example: play at 10 s, set pitch 2 at 13 s, read at 15 s. The first sync adds 3 s, the second 2
// * 2 s, so a long enough clip stands at 7 s.
void RecordingAudioBackend::Sync() const {
  const double now = Now();
  _music.Advance(now - _syncedAt);
  _syncedAt = now;
}

void RecordingAudioBackend::Record(AudioEvent event) {
  // Switching the log off drops events only; the callers still update volumes, clip and position.
  if (_recording) {
    event.time = Now();
    _events.push_back(std::move(event));
  }
}

void RecordingAudioBackend::PlayMusic(ClipPtr clip, bool loop) {
  // Uses up the time before this call, so that the new clip starts from 0 and not from the old
  // track's elapsed time.
  Sync();
  Record(Event(AudioEvent::Kind::PlayMusic, NameOf(clip), -1, 0.0f, loop));
  _musicClip = clip;
  _music.Play(std::move(clip), loop);
}

void RecordingAudioBackend::StopMusic() {
  Sync();
  Record(Event(AudioEvent::Kind::StopMusic, NameOf(_musicClip)));
  _music.Stop();
}

void RecordingAudioBackend::SetMusicVolume(float volume) {
  // Clamped before logging, so the event holds the volume in force and not the one asked for. No
  // Sync is needed, as volume does not affect the position.
  volume = ClampVolume(volume);
  Record(Event(AudioEvent::Kind::MusicVolume, {}, -1, volume));
  _music.SetVolume(volume);
}

void RecordingAudioBackend::SetMusicPitch(float pitch) {
  Sync();  // the time played so far ran at the old pitch
  pitch = ClampPitch(pitch);
  Record(Event(AudioEvent::Kind::MusicPitch, {}, -1, pitch));
  _music.SetPitch(pitch);
}

void RecordingAudioBackend::SetMusicPosition(double seconds) {
  Sync();
  Record(Event(AudioEvent::Kind::MusicPosition, {}, -1, static_cast<float>(seconds)));
  _music.SetPosition(seconds);
}

double RecordingAudioBackend::MusicPosition() const {
  Sync();
  return _music.Position();
}

bool RecordingAudioBackend::IsMusicPlaying() const {
  Sync();
  return _music.Playing();
}

const ClipPtr& RecordingAudioBackend::MusicClip() const { return _musicClip; }
float RecordingAudioBackend::MusicVolume() const { return _music.Volume(); }
float RecordingAudioBackend::MusicPitch() const { return _music.Pitch(); }

void RecordingAudioBackend::PlayEffect(int channel, ClipPtr clip) {
  CheckChannel(channel);
  if (!clip || clip->Frames() == 0) {
    return;
  }
  // The volume is copied into the event, so a later SetEffectVolume does not alter what the log
  // says of this sound.
  Record(Event(AudioEvent::Kind::PlayEffect, clip->Name(), channel, _effectVolumes[static_cast<std::size_t>(channel)]));
}

void RecordingAudioBackend::SetEffectVolume(int channel, float volume) {
  CheckChannel(channel);
  volume = ClampVolume(volume);
  Record(Event(AudioEvent::Kind::EffectVolume, {}, channel, volume));
  _effectVolumes[static_cast<std::size_t>(channel)] = volume;
}

float RecordingAudioBackend::EffectVolume(int channel) const {
  CheckChannel(channel);
  return _effectVolumes[static_cast<std::size_t>(channel)];
}

void RecordingAudioBackend::StopEffects(int channel) {
  CheckChannel(channel);
  Record(Event(AudioEvent::Kind::StopEffects, {}, channel));
}

std::vector<std::string> RecordingAudioBackend::EffectsPlayed(int channel) const {
  std::vector<std::string> names;
  for (const AudioEvent& event : _events) {
    if (event.kind == AudioEvent::Kind::PlayEffect && event.channel == channel) {
      names.push_back(event.clip);
    }
  }
  return names;
}

}  // namespace eng
