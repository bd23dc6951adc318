#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

namespace eng {

// The game's sounds, synthesized at start-up from recipes (data/fx/sounds.json) and found by the
// sound keys the sound table uses.
//
// The file holds "sounds" (effects: a length and layers, see SynthLayer) and "music" (loops: a
// tempo, a length in beats and note tracks). A track's "notes" are tokens of `step` beats each: a
// note name ("C4", "F#3", "Bb5"), several joined by "+" for a chord, "-" to hold the previous one,
// "." for a rest. A loop lasts exactly beats × 60 / tempo seconds.
class SoundLibrary {
 public:
  SoundLibrary() = default;
  // Renders every recipe, spread over worker threads.
  explicit SoundLibrary(const std::vector<SynthRecipe>& recipes, int sampleRate = SoundSynth::kSampleRate);

  // Throws std::runtime_error naming the file, the entry and the fault.
  static SoundLibrary Load(const std::string& path);
  // data/fx/sounds.json of the built-in data.
  static SoundLibrary LoadBuiltIn();
  static std::vector<SynthRecipe> ParseRecipes(std::string_view json, std::string_view source);

  // The clip of that key; none when the library has no such sound.
  ClipPtr Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  // Puts every clip into the running engine's resources under its name (the sound table's clip
  // references): Resources::Load<AudioClip>("basic-click").
  void Register() const;

  // Registers every recipe under its name without rendering anything here. Audible: one worker
  // thread renders them in order, and a clip loaded before its turn is rendered by the loader (a
  // clip the worker is rendering is waited for). Not audible (no sound device): a clip is silence of
  // the recipe's length, so whatever is timed by it keeps its timing.
  static void RegisterOnDemand(std::vector<SynthRecipe> recipes, bool audible,
                               int sampleRate = SoundSynth::kSampleRate);
  // The built-in recipes, so; throws like Load.
  static void RegisterBuiltInOnDemand(bool audible);
  // Whether loading the clip of that name returns at once: false only for a clip registered on
  // demand (audible) that nobody has made yet, which the worker then makes next. A caller that must
  // not hold up a frame waits for it before loading.
  static bool IsMade(std::string_view name);
  std::size_t Size() const { return _clips.size(); }

  // The frequency of a note name such as "A4" (440 Hz) or "C#5"; throws std::invalid_argument.
  static float NoteFrequency(std::string_view note);

 private:
  std::map<std::string, ClipPtr, std::less<>> _clips;
};

}  // namespace eng
