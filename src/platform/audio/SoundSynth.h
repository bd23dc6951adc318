#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of a synthesized sound: a tone (or filtered noise) with a pitch sweep and an envelope.
struct SynthLayer {
  Wave wave = Wave::Sine;
  float start = 0.0f;     // seconds from the clip's start
  float duration = 0.0f;  // seconds; 0 lasts to the clip's end
  float from = 440.0f;    // Hz at the start; for noise the low-pass cut-off
  float to = 440.0f;      // Hz at the end, reached by an exponential sweep
  float gain = 1.0f;
  float attack = 0.005f;  // linear rise, seconds
  float release = 0.02f;  // linear fall at the end, seconds
  float decay = 0.0f;     // exponential fall per second after the attack; 0 holds the level
  float vibratoRate = 0.0f;   // Hz
  float vibratoDepth = 0.0f;  // semitones
};

struct SynthRecipe {
  std::string name;
  float length = 0.0f;  // seconds: the clip has exactly round(length × rate) frames
  float gain = 1.0f;
  std::vector<SynthLayer> layers;
};

class SoundSynth {
 public:
  static constexpr int kSampleRate = 48000;

  // Mixes the layers into a clip; the mix is scaled down only where it would clip. The noise is
  // seeded from the recipe's name, so a recipe always gives the same samples.
  static ClipPtr Render(const SynthRecipe& recipe, int sampleRate = kSampleRate);
};

}  // namespace eng
