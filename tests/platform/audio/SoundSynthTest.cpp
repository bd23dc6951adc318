/*
 * Renders small recipes through SoundSynth::Render and checks the samples that come out: the
 * clip's length, silence before a layer starts, the level limit, repeatability and the quiet ends
 * of the envelope. Each test builds its recipe in place, and the loudness checks read the finished
 * clip through Peak.
 */
#include "platform/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Largest absolute sample in the half-open range [from, to). A negative to means the end of the
// clip, and an empty range gives 0.
float Peak(const AudioClip& clip, int from = 0, int to = -1) {
  const auto& s = clip.Samples();
  const auto end = to < 0 ? s.end() : s.begin() + to;
  float peak = 0.0f;
  for (auto it = s.begin() + from; it != end; ++it) {
    peak = std::max(peak, std::abs(*it));
  }
  return peak;
}

TEST(SoundSynthTest, LengthsAreExact) {
  for (const float length : {0.06f, 0.25f, 1.0f, 12.8f, 19.2f}) {
    const ClipPtr clip = SoundSynth::Render({.name = "t", .length = length, .layers = {SynthLayer{}}});
    EXPECT_EQ(clip->Frames(), std::lround(length * SoundSynth::kSampleRate)) << length;
    EXPECT_FLOAT_EQ(clip->Length(), length);
  }
}

TEST(SoundSynthTest, LayersSoundOnlyInTheirSpanAndTheMixNeverClips) {
  const SynthRecipe recipe{.name = "late",
                           .length = 1.0f,
                           .gain = 4.0f,  // far too loud on purpose
                           .layers = {SynthLayer{.wave = Wave::Square, .start = 0.5f, .duration = 0.25f},
                                      SynthLayer{.wave = Wave::Noise, .start = 0.5f, .from = 2000.0f, .to = 200.0f}}};
  const ClipPtr clip = SoundSynth::Render(recipe);
  // Both layers start at 0.5 s, which is this frame index, so everything before it must be exactly
  // zero even with a gain of 4.
  const int half = SoundSynth::kSampleRate / 2;
  EXPECT_EQ(Peak(*clip, 0, half), 0.0f);
  EXPECT_GT(Peak(*clip, half), 0.5f);
  // The ceiling is 0.95; the extra 1e-6 only leaves room for float rounding.
  EXPECT_LE(Peak(*clip), 0.95f + 1e-6f);
}

TEST(SoundSynthTest, ARecipeAlwaysGivesTheSameSamples) {
  const SynthRecipe recipe{.name = "noise", .length = 0.2f, .layers = {SynthLayer{.wave = Wave::Noise, .from = 3000.0f}}};
  EXPECT_EQ(SoundSynth::Render(recipe)->Samples(), SoundSynth::Render(recipe)->Samples());
  // Only the name changes, so the noise has to depend on it and not just on the layers.
  SynthRecipe other = recipe;
  other.name = "other";
  EXPECT_NE(SoundSynth::Render(recipe)->Samples(), SoundSynth::Render(other)->Samples());
}

TEST(SoundSynthTest, EnvelopeStartsAndEndsSilent) {
  for (const Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise}) {
    const ClipPtr clip = SoundSynth::Render(
        {.name = "e", .length = 0.3f, .layers = {SynthLayer{.wave = wave, .from = 300.0f, .attack = 0.01f, .release = 0.05f}}});
    EXPECT_EQ(clip->Samples().front(), 0.0f) << static_cast<int>(wave);
    EXPECT_LT(std::abs(clip->Samples().back()), 1e-3f) << static_cast<int>(wave);
    EXPECT_GT(Peak(*clip), 0.05f) << static_cast<int>(wave);
  }
}

}  // namespace
}  // namespace eng
