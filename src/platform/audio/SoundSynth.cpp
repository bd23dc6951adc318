/*
 * Renders a recipe as a sum of independent layers. Render sizes one silent buffer from the
 * recipe's length and gives each layer its own noise source, and AddLayer adds that layer's
 * samples into the buffer at its start offset. Gain and peak scaling come last, because the peak
 * is known only once the layers overlap. No state outlives a call, so the result depends on the
 * recipe and the sample rate alone.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace eng {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kHeadroom = 0.95f;

// Small and fast; the numbers only need to sound like noise and repeat per recipe.
class NoiseSource {
 public:
  // A xorshift state of zero would stay zero for good, so a zero seed is swapped for a fixed
  // non-zero one.
  explicit NoiseSource(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
  float Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t _state;
};

// The salt is the layer's index, so two noise layers of one recipe get different sequences instead
// of doubling each other.
std::uint32_t Fnv1a(const std::string& text, std::uint32_t salt) {
  std::uint32_t hash = 2166136261u ^ salt;
  for (const char c : text) {
    hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  }
  return hash;
}

// Phase in cycles, 0..1.
float Oscillator(Wave wave, double phase) {
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Square:
      return phase < 0.5 ? 0.6f : -0.6f;  // squares sound louder than sines at the same peak
    case Wave::Triangle:
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::Saw:
      return static_cast<float>(0.7 * (2.0 * phase - 1.0));
    case Wave::Noise:
      break;
  }
  return 0.0f;
}

void AddLayer(std::vector<float>& mix, const SynthLayer& layer, int rate, NoiseSource& noise) {
  const auto total = static_cast<std::int64_t>(mix.size());
  const std::int64_t first = std::llround(static_cast<double>(layer.start) * rate);
  // A layer starting outside the clip adds nothing; one that runs past the end is cut by the min
  // below, so the buffer never grows.
  if (first >= total || first < 0) {
    return;
  }
  const std::int64_t wanted =
      layer.duration > 0.0f ? std::llround(static_cast<double>(layer.duration) * rate) : total - first;
  const std::int64_t frames = std::min(wanted, total - first);
  if (frames <= 0) {
    return;
  }
  // Taken from the frames left after cutting, so the release still ends at the clip's end when a
  // layer is shortened.
  const double duration = static_cast<double>(frames) / rate;
  // Sweeps and decays advance by a constant factor per frame: exact exponentials, no pow per frame.
  double frequency = std::max(1.0f, layer.from);
  // From 440 to 880 Hz over 48000 frames the factor is 2^(1/48000). Flooring both ends at 1 Hz
  // keeps the ratio finite and above zero.
  const double sweep = std::pow(std::max(1.0f, layer.to) / frequency, 1.0 / static_cast<double>(frames));
  const double decayStep = std::exp(-static_cast<double>(layer.decay) / rate);
  const std::int64_t attackFrames = std::llround(static_cast<double>(layer.attack) * rate);
  double decayed = 1.0;
  double phase = 0.0;
  float filtered = 0.0f;
  float alpha = 0.0f;
  for (std::int64_t i = 0; i < frames; ++i, frequency *= sweep) {
    const double t = static_cast<double>(i) / rate;
    double pitched = frequency;
    if (layer.vibratoDepth != 0.0f) {
      // Depth is in semitones, twelfths of an octave: a depth of 12 swings the pitch between half
      // and double.
      pitched *= std::exp2(layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t));
    }
    float sample;
    if (layer.wave == Wave::Noise) {
      // One-pole low-pass; the sweep moves the cut-off, which need not follow every frame.
      if ((i & 63) == 0) {
        // Frame 0 passes the mask test, so alpha is set before its first use.
        alpha = static_cast<float>(1.0 - std::exp(-kTwoPi * pitched / rate));
      }
      filtered += alpha * (noise.Next() - filtered);
      sample = filtered;
    } else {
      sample = Oscillator(layer.wave, phase);
      phase += pitched / rate;
      // Wrapping each frame keeps the phase in the range Oscillator expects.
      phase -= std::floor(phase);
    }
    double envelope = layer.gain;
    // The decay factor first moves after the attack, so the fall starts from full gain. With no
    // attack frames this branch, and its division, is skipped.
    if (i < attackFrames) {
      envelope *= static_cast<double>(i) / static_cast<double>(attackFrames);
    } else if (layer.decay > 0.0f) {
      envelope *= decayed;
      decayed *= decayStep;
    }
    const double left = duration - t;
    // Release multiplies whatever attack or decay gave, so the stages may overlap in a short
    // layer.
    if (layer.release > 0.0f && left < layer.release) {
      envelope *= left / layer.release;
    }
    mix[static_cast<std::size_t>(first + i)] += static_cast<float>(sample * envelope);
  }
}

}  // namespace

ClipPtr SoundSynth::Render(const SynthRecipe& recipe, int sampleRate) {
  const auto frames = static_cast<std::size_t>(std::max<std::int64_t>(0, std::llround(static_cast<double>(recipe.length) * sampleRate)));
  std::vector<float> mix(frames, 0.0f);
  for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
    NoiseSource noise(Fnv1a(recipe.name, static_cast<std::uint32_t>(i)));
    AddLayer(mix, recipe.layers[i], sampleRate, noise);
  }
  float peak = 0.0f;
  for (float& sample : mix) {
    sample *= recipe.gain;
    peak = std::max(peak, std::abs(sample));
  }
  // One factor for the whole clip keeps the balance between layers; a quieter mix keeps its level.
  if (peak > kHeadroom) {
    const float scale = kHeadroom / peak;
    for (float& sample : mix) {
      sample *= scale;
    }
  }
  return std::make_shared<AudioClip>(recipe.name, sampleRate, std::move(mix));
}

}  // namespace eng
