/*
 * Turns a JSON text of sound and music recipes into clips, either all at once or on demand.
 * ParseRecipes checks the text and reduces both kinds of entry to SynthRecipe, with each note of a
 * tune as a layer. The SoundLibrary constructor renders every recipe on several threads before it
 * returns. RegisterOnDemand instead registers factories that render on first use, while a
 * background worker works through the list ahead of them; both go through OnDemandClips, which
 * lets one thread at a time render a given clip. The on-demand bookkeeping behind IsMade belongs
 * to the main thread.
 */
#include "platform/audio/SoundLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/Resources.h"

namespace eng {

namespace {

using nlohmann::json;

constexpr float kMaxLength = 60.0f;  // seconds; a typo must not allocate gigabytes

// Raised for a fault inside one entry. ParseRecipes catches it and adds the source, section and
// entry name, so the helpers below need not know them.
class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A missing key gives the fallback unless it is required, but a key of the wrong type is an error
// either way. On a JSON value that is not an object, find gives end(), so such a value counts as
// having no keys.
float Number(const json& object, const char* key, float fallback, bool required = false) {
  const auto found = object.find(key);
  if (found == object.end()) {
    if (required) {
      throw RecipeError(std::string("\"") + key + "\" is missing");
    }
    return fallback;
  }
  if (!found->is_number()) {
    throw RecipeError(std::string("\"") + key + "\" is not a number");
  }
  const float value = found->get<float>();
  if (!std::isfinite(value)) {
    throw RecipeError(std::string("\"") + key + "\" is not finite");
  }
  return value;
}

std::string Text(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    throw RecipeError(std::string("\"") + key + "\" is missing or not text");
  }
  return found->get<std::string>();
}

// Returns a reference into the caller's document, or to a static empty list when the key is
// missing, so the document must outlive the result.
const json& List(const json& object, const char* key) {
  static const json empty = json::array();
  const auto found = object.find(key);
  if (found == object.end()) {
    return empty;
  }
  if (!found->is_array()) {
    throw RecipeError(std::string("\"") + key + "\" is not a list");
  }
  return *found;
}

Wave ParseWave(const std::string& name) {
  static const std::pair<const char*, Wave> waves[] = {
      {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
      {"saw", Wave::Saw},   {"noise", Wave::Noise}};
  for (const auto& [text, wave] : waves) {
    if (name == text) {
      return wave;
    }
  }
  throw RecipeError("unknown wave \"" + name + "\"");
}

float Positive(float value, const char* what) {
  // Written as a negation so that NaN would be refused as well.
  if (!(value > 0.0f)) {
    throw RecipeError(std::string("\"") + what + "\" must be above 0");
  }
  return value;
}

void NonNegative(const SynthLayer& layer) {
  for (const float value : {layer.start, layer.duration, layer.attack, layer.release, layer.decay, layer.gain}) {
    if (value < 0.0f) {
      throw RecipeError("layer times, gain and decay must not be negative");
    }
  }
}

// Envelope fields shared by effect layers and music tracks.
void ReadShape(const json& object, SynthLayer& layer) {
  layer.wave = ParseWave(Text(object, "wave"));
  layer.gain = Number(object, "gain", layer.gain);
  layer.attack = Number(object, "attack", layer.attack);
  layer.release = Number(object, "release", layer.release);
  layer.decay = Number(object, "decay", layer.decay);
  layer.vibratoRate = Number(object, "vibratoRate", layer.vibratoRate);
  layer.vibratoDepth = Number(object, "vibratoDepth", layer.vibratoDepth);
}

SynthRecipe ParseSound(const json& entry) {
  SynthRecipe recipe;
  recipe.length = Positive(Number(entry, "length", 0.0f, true), "length");
  recipe.gain = Number(entry, "gain", 1.0f);
  for (const json& item : List(entry, "layers")) {
    SynthLayer layer;
    ReadShape(item, layer);
    layer.start = Number(item, "start", 0.0f);
    layer.duration = Number(item, "duration", 0.0f);
    layer.from = Positive(Number(item, "from", 0.0f, true), "from");
    // Without "to" the layer ends at the frequency it starts from.
    layer.to = Positive(Number(item, "to", layer.from), "to");
    NonNegative(layer);
    recipe.layers.push_back(layer);
  }
  return recipe;
}

SynthRecipe ParseMusic(const json& entry) {
  SynthRecipe recipe;
  const float tempo = Positive(Number(entry, "tempo", 0.0f, true), "tempo");
  const float beats = Positive(Number(entry, "beats", 0.0f, true), "beats");
  const double beatSeconds = 60.0 / tempo;
  recipe.length = static_cast<float>(beats * beatSeconds);
  recipe.gain = Number(entry, "gain", 1.0f);
  for (const json& item : List(entry, "tracks")) {
    SynthLayer shape;
    ReadShape(item, shape);
    const float step = Positive(Number(item, "step", 0.5f), "step");
    std::istringstream tokens(Text(item, "notes"));
    std::string token;
    int index = 0;
    // Starts at the layers of the tracks before, so a leading "-" lengthens nothing instead of
    // stretching the previous track's notes.
    std::size_t held = recipe.layers.size();  // the notes that "-" lengthens
    for (; tokens >> token; ++index) {
      // The margin absorbs rounded steps: twelve steps of 0.33334 come to 4.00008 beats and still
      // fit in 4.
      if (static_cast<float>(index + 1) * step > beats + 1e-4f) {
        throw RecipeError("notes run past the end of the loop (" + std::to_string(beats) + " beats)");
      }
      const auto stepSeconds = static_cast<float>(step * beatSeconds);
      if (token == "-") {
        for (std::size_t i = held; i < recipe.layers.size(); ++i) {
          recipe.layers[i].duration += stepSeconds;
        }
        continue;
      }
      // Set before the rest is handled, so a "-" after "." finds no layers to lengthen and the
      // silence goes on.
      held = recipe.layers.size();
      if (token == ".") {
        continue;
      }
      std::size_t begin = 0;
      // The comparison includes the end of the token, so "C4+" yields an empty last note, which
      // NoteFrequency refuses. A plain "C4" ends after one pass, as begin becomes 3.
      while (begin <= token.size()) {
        const std::size_t end = std::min(token.find('+', begin), token.size());
        SynthLayer note = shape;
        // Computed from the index and not summed step by step, so rounding errors do not build up
        // along the track.
        note.start = static_cast<float>(index * step * beatSeconds);
        note.duration = stepSeconds;
        try {
          note.from = note.to = SoundLibrary::NoteFrequency(std::string_view(token).substr(begin, end - begin));
        } catch (const std::invalid_argument& error) {
          // Changes the type so that ParseRecipes can name the entry in the message.
          throw RecipeError(error.what());
        }
        recipe.layers.push_back(note);
        begin = end + 1;
      }
    }
  }
  return recipe;
}

// Fills clips in recipe order, whichever thread finishes first. The vector gets its full size
// before any thread starts, so each thread writes its own slot and nothing moves. The shared
// counter hands out each index once, and the jthreads join when they go out of scope, before the
// caller sees the result.
void RenderAll(const std::vector<SynthRecipe>& recipes, int sampleRate, std::vector<ClipPtr>& clips) {
  clips.resize(recipes.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < recipes.size(); i = next++) {
      clips[i] = SoundSynth::Render(recipes[i], sampleRate);
    }
  };
  // The calling thread works too, so 40 recipes on 8 cores start 7 more threads.
  // hardware_concurrency may return 0, hence the lower limit of 1; with no recipes nothing starts
  // and work() returns at once.
  const std::size_t workers =
      std::min<std::size_t>(recipes.size(), std::max(1u, std::thread::hardware_concurrency())) ;
  std::vector<std::jthread> threads;
  for (std::size_t i = 1; i < workers; ++i) {
    threads.emplace_back(work);
  }
  work();
}

// Clips made once each, by whichever thread asks first; the others wait for it.
class OnDemandClips {
 public:
  // The sizes are read from the member _recipes, which is declared and so initialized before the
  // two vectors; the parameter is already moved from by then.
  OnDemandClips(std::vector<SynthRecipe> recipes, int sampleRate)
      : _recipes(std::move(recipes)), _sampleRate(sampleRate), _clips(_recipes.size()), _claimed(_recipes.size()) {}

  std::size_t Size() const { return _recipes.size(); }
  const std::string& Name(std::size_t index) const { return _recipes[index].name; }

  bool IsMade(std::size_t index) {
    std::lock_guard lock(_mutex);
    return _clips[index] != nullptr;
  }
  // Puts a clip ahead of the recipe order for the worker.
  void Want(std::size_t index) {
    std::lock_guard lock(_mutex);
    // Skips clips that are made, being made or already queued, so asking for the same one
    // repeatedly adds it once.
    if (_clips[index] || _claimed[index] || std::find(_wanted.begin(), _wanted.end(), index) != _wanted.end()) return;
    _wanted.push_back(index);
  }
  // The worker's next clip: a wanted one first, then the recipe order; none once each clip is made
  // or being made.
  std::optional<std::size_t> NextToMake() {
    std::lock_guard lock(_mutex);
    const auto open = [&](std::size_t index) { return !_clips[index] && !_claimed[index]; };
    while (!_wanted.empty()) {
      const std::size_t index = _wanted.front();
      _wanted.erase(_wanted.begin());
      // A queued clip may have been made or claimed since it was wanted, so it is checked again
      // and dropped if so.
      if (open(index)) return index;
    }
    // The cursor only moves forward, so a clip passed here is not offered again in recipe order.
    for (; _cursor < _recipes.size(); ++_cursor) {
      if (open(_cursor)) return _cursor++;
    }
    return std::nullopt;
  }

  ClipPtr Get(std::size_t index) {
    std::unique_lock lock(_mutex);
    // Wakes for either outcome: the clip is there, or its maker failed and the claim is free
    // again.
    _made.wait(lock, [&] { return _clips[index] != nullptr || !_claimed[index]; });
    if (_clips[index]) return _clips[index];
    _claimed[index] = true;
    lock.unlock();
    ClipPtr clip;
    try {
      clip = SoundSynth::Render(_recipes[index], _sampleRate);
    } catch (...) {
      // Whoever waits tries for itself.
      lock.lock();
      // Without giving the claim back, threads waiting for this clip would wait for ever.
      _claimed[index] = false;
      lock.unlock();
      _made.notify_all();
      throw;
    }
    lock.lock();
    _clips[index] = clip;
    lock.unlock();
    // Threads waiting for different clips share this one condition, so waking a single one could
    // pick a thread whose clip is not ready.
    _made.notify_all();
    return clip;
  }

 private:
  const std::vector<SynthRecipe> _recipes;
  const int _sampleRate;
  std::mutex _mutex;
  std::condition_variable _made;
  std::vector<ClipPtr> _clips;         // guarded by _mutex
  std::vector<bool> _claimed;          // guarded by _mutex
  std::vector<std::size_t> _wanted;    // guarded by _mutex
  std::size_t _cursor = 0;             // guarded by _mutex
};

// The clips registered on demand last, for IsMade. Set and read on the main thread.
struct OnDemandNames {
  // Weak, so that this record does not keep the clips alive once the registered factories are
  // gone.
  std::weak_ptr<OnDemandClips> clips;
  std::map<std::string, std::size_t, std::less<>> indexes;
};

OnDemandNames& CurrentOnDemand() {
  static OnDemandNames names;
  return names;
}

// Keeps the recipe's length so that the clip still lasts as long as the audible one would: 0.5 s
// at 44100 Hz gives 22050 zero samples.
ClipPtr Silence(const SynthRecipe& recipe, int sampleRate) {
  const auto frames = static_cast<std::size_t>(
      std::max<std::int64_t>(0, std::llround(static_cast<double>(recipe.length) * sampleRate)));
  return std::make_shared<AudioClip>(recipe.name, sampleRate, std::vector<float>(frames, 0.0f));
}

}  // namespace

// Returns without rendering anything. The factories share ownership of one OnDemandClips, and each
// asks it for its own index. When not audible, the factories make silence and no worker starts.
void SoundLibrary::RegisterOnDemand(std::vector<SynthRecipe> recipes, bool audible, int sampleRate) {
  // Forgets the previous set first, so after a silent registration IsMade answers true for every
  // name.
  CurrentOnDemand() = {};
  if (!audible) {
    for (SynthRecipe& recipe : recipes) {
      // Copied before the lambda takes the recipe by move, as the name is needed in the same call.
      const std::string name = recipe.name;
      Resources::Register<AudioClip>(name, Resources::Factory<AudioClip>([recipe = std::move(recipe), sampleRate] {
                                       return std::const_pointer_cast<AudioClip>(Silence(recipe, sampleRate));
                                     }));
    }
    return;
  }
  auto clips = std::make_shared<OnDemandClips>(std::move(recipes), sampleRate);
  OnDemandNames& names = CurrentOnDemand();
  names.clips = clips;
  for (std::size_t i = 0; i < clips->Size(); ++i) {
    names.indexes.emplace(clips->Name(i), i);
    Resources::Register<AudioClip>(clips->Name(i), Resources::Factory<AudioClip>([clips, i] {
                                     return std::const_pointer_cast<AudioClip>(clips->Get(i));
                                   }));
  }
  // Stops early once the resources that hold the clips are gone (the engine ended).
  WorkerThread::Run(
      [weak = std::weak_ptr<OnDemandClips>(clips)] {
        for (;;) {
          const std::shared_ptr<OnDemandClips> clips = weak.lock();
          const std::optional<std::size_t> next = clips ? clips->NextToMake() : std::nullopt;
          if (!next) return;
          try {
            clips->Get(*next);
          } catch (const std::exception&) {
            // The loader renders it again and reports the failure.
          }
        }
      },
      "sounds");
}

// Meant to be polled: a false answer also moves the clip to the worker's queue of wanted ones.
// Names outside the on-demand set, and sets that no longer exist, answer true because there is
// nothing to wait for.
bool SoundLibrary::IsMade(std::string_view name) {
  OnDemandNames& names = CurrentOnDemand();
  const std::shared_ptr<OnDemandClips> clips = names.clips.lock();
  const auto found = names.indexes.find(name);
  if (!clips || found == names.indexes.end()) return true;
  if (clips->IsMade(found->second)) return true;
  clips->Want(found->second);
  return false;
}

void SoundLibrary::RegisterBuiltInOnDemand(bool audible) {
  const std::string path = (AppPaths::BuiltInDataRoot() / "fx" / "sounds.json").string();
  const std::optional<std::string> text = FileIO::ReadText(path);
  if (!text) {
    throw std::runtime_error(path + ": cannot be read");
  }
  // Parsing happens here, so a malformed recipe throws to the caller before anything is
  // registered; only the rendering is put off.
  RegisterOnDemand(ParseRecipes(*text, path), audible);
}

SoundLibrary::SoundLibrary(const std::vector<SynthRecipe>& recipes, int sampleRate) {
  std::vector<ClipPtr> clips;
  RenderAll(recipes, sampleRate, clips);
  for (ClipPtr& clip : clips) {
    // The name is copied first, because the clip it belongs to is moved away in the next
    // statement.
    const std::string name = clip->Name();
    _clips.emplace(name, std::move(clip));
  }
}

// Reads all of "sounds" and then all of "music", whatever their order in the text, and the
// on-demand worker follows that order. Either section may be missing. The first error ends the
// parse, with a message such as: sounds.json: sounds "click": "length" is missing.
std::vector<SynthRecipe> SoundLibrary::ParseRecipes(std::string_view text, std::string_view source) {
  const std::string where(source);
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    throw std::runtime_error(where + ": not valid JSON: " + error.what());
  }
  if (!document.is_object()) {
    throw std::runtime_error(where + ": the top level must be an object");
  }
  std::vector<SynthRecipe> recipes;
  std::set<std::string, std::less<>> names;
  const auto read = [&](const char* section, SynthRecipe (*parse)(const json&)) {
    // A pointer, because a reference could not be assigned inside the try block and used after it.
    const json* list = nullptr;
    try {
      list = &List(document, section);
    } catch (const RecipeError& error) {
      throw std::runtime_error(where + ": " + error.what());
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& entry = (*list)[i];
      std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                             ? entry["name"].get<std::string>()
                             : "#" + std::to_string(i);
      try {
        if (!entry.is_object() || !entry.contains("name")) {
          throw RecipeError("an entry needs a \"name\"");
        }
        if (name.empty()) {
          throw RecipeError("the name is empty");
        }
        // One set serves both sections, so a sound and a tune cannot share a name.
        if (!names.insert(name).second) {
          throw RecipeError("the name is used twice");
        }
        SynthRecipe recipe = parse(entry);
        // Checked before anything is rendered, as the length is known from the recipe alone. Music
        // is measured after its beats become seconds: 120 beats at tempo 120 are exactly 60 s and
        // pass.
        if (recipe.length > kMaxLength) {
          throw RecipeError("longer than " + std::to_string(static_cast<int>(kMaxLength)) + " s");
        }
        recipe.name = name;
        recipes.push_back(std::move(recipe));
      } catch (const RecipeError& error) {
        throw std::runtime_error(where + ": " + section + " \"" + name + "\": " + error.what());
      }
    }
  };
  read("sounds", &ParseSound);
  read("music", &ParseMusic);
  return recipes;
}

SoundLibrary SoundLibrary::Load(const std::string& path) {
  const std::optional<std::string> text = FileIO::ReadText(path);
  if (!text) {
    throw std::runtime_error(path + ": cannot be read");
  }
  return SoundLibrary(ParseRecipes(*text, path));
}

SoundLibrary SoundLibrary::LoadBuiltIn() { return Load((AppPaths::BuiltInDataRoot() / "fx" / "sounds.json").string()); }

// The registry receives shared pointers to the same clips, so they live on after this library is
// destroyed.
void SoundLibrary::Register() const {
  for (const auto& [name, clip] : _clips) {
    // Clips never change once made; the registry just has no const entries.
    Resources::Register<AudioClip>(name, std::const_pointer_cast<AudioClip>(clip));
  }
}

// Gives null for an unknown name.
ClipPtr SoundLibrary::Find(std::string_view name) const {
  const auto found = _clips.find(name);
  return found != _clips.end() ? found->second : nullptr;
}

std::vector<std::string> SoundLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(_clips.size());
  for (const auto& [name, clip] : _clips) {
    names.push_back(name);
  }
  return names;
}

// Accepts a capital letter A to G, an optional # or b, and one octave digit from 0 to 8; anything
// else throws std::invalid_argument. A4 is (4 + 1) * 12 + 9 = 69, which gives 440 Hz, and each
// semitone multiplies by the twelfth root of 2, so C4, at 60, gives about 261.6 Hz.
float SoundLibrary::NoteFrequency(std::string_view note) {
  static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const auto bad = [&] { return std::invalid_argument("\"" + std::string(note) + "\" is not a note"); };
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') {
    throw bad();
  }
  int semitone = semitones[note[0] - 'A'];
  std::size_t at = 1;
  if (note[at] == '#') {
    // May step outside 0..11, which the sum below carries into the next octave: B#4 becomes 72,
    // the same as C5, and Cb4 becomes 59, the same as B3.
    ++semitone;
    ++at;
  } else if (note[at] == 'b') {
    --semitone;
    ++at;
  }
  // The length test comes first, so "C#", with no octave, is refused before the digit is read past
  // the end. It also refuses "C10".
  if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') {
    throw bad();
  }
  const int midi = (note[at] - '0' + 1) * 12 + semitone;
  return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

}  // namespace eng
