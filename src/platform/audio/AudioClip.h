#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

// Decoded sound: mono float samples in -1..1 at a fixed rate. Immutable once made, shared between
// the main thread and the mixer thread through ClipPtr.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& Name() const { return _name; }
  int SampleRate() const { return _sampleRate; }
  const std::vector<float>& Samples() const { return _samples; }
  int Frames() const { return static_cast<int>(_samples.size()); }
  // Seconds: frames over rate, so a clip made for 0.25 s at 48 kHz reads back exactly 0.25.
  float Length() const { return static_cast<float>(static_cast<double>(_samples.size()) / _sampleRate); }
  double LengthSeconds() const { return static_cast<double>(_samples.size()) / _sampleRate; }

 private:
  std::string _name;
  int _sampleRate;
  std::vector<float> _samples;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
