/*
 * Mixes one clip into a float buffer, blending between neighbouring samples so that pitch and
 * output rate can differ from the clip's own. Rendering, silent advancing and seeking all move the
 * position through Step, which keeps it inside the clip. Step takes no lock and relies on its
 * caller holding the mutex; that mutex is not recursive, so a public method must not call another
 * one.
 */
#include "platform/audio/MusicStream.h"

#include <algorithm>
#include <cmath>

namespace eng {

void MusicStream::Play(ClipPtr clip, bool loop) {
  std::lock_guard lock(_mutex);
  _clip = std::move(clip);
  _loop = loop;
  _position = 0.0;
  // A null or empty clip leaves the stream stopped, so whenever _playing is set there is a clip
  // with at least one frame to read.
  _playing = _clip != nullptr && _clip->Frames() > 0;
}

void MusicStream::Stop() {
  std::lock_guard lock(_mutex);
  _playing = false;
}

void MusicStream::SetVolume(float volume) {
  std::lock_guard lock(_mutex);
  _volume = volume;
}

void MusicStream::SetPitch(float pitch) {
  std::lock_guard lock(_mutex);
  _pitch = pitch;
}

void MusicStream::SetPosition(double seconds) {
  std::lock_guard lock(_mutex);
  if (!_clip || _clip->Frames() == 0) {
    return;
  }
  // Seeking is a step from 0, so the end rule applies: 12 s into a 10 s clip lands at 2 s when
  // looping, and otherwise rewinds and stops.
  _position = 0.0;
  Step(std::max(0.0, seconds) * _clip->SampleRate());
}

double MusicStream::Position() const {
  std::lock_guard lock(_mutex);
  return _clip ? _position / _clip->SampleRate() : 0.0;
}

bool MusicStream::Playing() const {
  std::lock_guard lock(_mutex);
  return _playing;
}

ClipPtr MusicStream::Clip() const {
  std::lock_guard lock(_mutex);
  return _clip;
}

float MusicStream::Volume() const {
  std::lock_guard lock(_mutex);
  return _volume;
}

float MusicStream::Pitch() const {
  std::lock_guard lock(_mutex);
  return _pitch;
}

void MusicStream::Step(double frames) {
  const double length = _clip->Frames();
  _position += frames;
  if (_position < length) {
    return;
  }
  if (_loop) {
    // One step can cover several loops: position 250 in a clip of 100 frames becomes 50.
    _position = std::fmod(_position, length);
  } else {
    // A finished track rewinds, as a source that ran out does.
    _position = 0.0;
    _playing = false;
  }
}

void MusicStream::Advance(double seconds) {
  std::lock_guard lock(_mutex);
  if (_playing && seconds > 0.0) {
    Step(seconds * _clip->SampleRate() * _pitch);
  }
}

void MusicStream::Render(float* out, int frames, int channels, int outputRate) {
  std::lock_guard lock(_mutex);
  if (!_playing || frames <= 0) {
    // Keeps the ramp's start current while silent, so the next track does not fade in from an old
    // volume.
    _renderedVolume = _volume;
    return;
  }
  const std::vector<float>& samples = _clip->Samples();
  const int length = _clip->Frames();
  // Clip frames per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz output moves 0.5 each
  // time.
  const double step = static_cast<double>(_pitch) * _clip->SampleRate() / outputRate;
  const float volumeStep = (_volume - _renderedVolume) / static_cast<float>(frames);
  float volume = _renderedVolume;
  for (int f = 0; f < frames && _playing; ++f) {
    const int index = static_cast<int>(_position);
    const float frac = static_cast<float>(_position - index);
    // The last sample blends into the first when looping, and into itself otherwise, so the read
    // stays in range.
    const int next = index + 1 < length ? index + 1 : (_loop ? 0 : index);
    const float sample = samples[index] + (samples[next] - samples[index]) * frac;
    volume += volumeStep;
    for (int c = 0; c < channels; ++c) {
      out[f * channels + c] += sample * volume;
    }
    Step(step);
  }
  _renderedVolume = _volume;
}

}  // namespace eng
