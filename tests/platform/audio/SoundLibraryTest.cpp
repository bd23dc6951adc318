/*
 * Checks the path from JSON recipes to playable clips: parsing them, turning notes into timed
 * layers, rendering, and looking clips up by name. Some tests load the shipped recipe file and
 * compare it with the names the game uses, while others parse small recipes written in place. With
 * on-demand registration a worker thread renders in the background while the test thread asks for
 * clips, so those tests join the workers before they leave the engine or check the final state.
 */
#include "platform/audio/SoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/WorkerThread.h"
#include "platform/engine/Resources.h"
#include "platform/engine/testing/EngineHarness.h"

namespace eng {
namespace {

std::string DataPath(const char* file) { return std::string(CARDLANE_SOURCE_DIR "/data/") + file; }

TEST(SoundLibraryTest, ShippedSoundsCoverTheKeysTheGameUses) {
  const SoundLibrary library = SoundLibrary::Load(DataPath("fx/sounds.json"));
  const char* keys[] = {
      // common sounds the UI and the spells ask for by key
      "basic-click", "big-menu-click", "UIPopupManager", "popup-win", "popup-lose", "popup-reward",
      "popup-coin", "card-level-up", "loot-box-open", "new-hero", "meteor", "thunder", "tornado", "recovery",
      // the sound table's single clips
      "alert", "card-use", "time-alarm", "lobby-touch", "self-destroy", "blown-away", "time-bomb-exploded",
      "wave-start", "miss", "die",
      // character sets: shared defaults and one attack per role
      "character-attack", "character-damage", "character-skill1", "character-skill2", "character-spawn",
      "character-die", "nexus-damage", "warrior-attack", "assassin-attack", "speeder-attack", "ranger-attack",
      "tanker-attack", "artillery-attack",
      // music
      "music-login", "music-main", "music-card", "music-lootbox", "music-shop", "music-rank",
      "music-battle-dual", "music-battle-coop"};
  for (const char* key : keys) {
    const ClipPtr clip = library.Find(key);
    ASSERT_TRUE(clip) << key;
    EXPECT_GT(clip->Frames(), 0) << key;
  }
  EXPECT_FALSE(library.Find("no-such-sound"));
}

// Every clip the sound table names is synthesized (the table holds clip names as values of its
// clip fields; keys and skeleton names are not clips).
TEST(SoundLibraryTest, EveryClipTheSoundTableNamesExists) {
  std::ifstream file(DataPath("presentation/SoundTable.json"));
  if (!file) GTEST_SKIP() << "no sound table";
  const nlohmann::json table = nlohmann::json::parse(file);
  const SoundLibrary library = SoundLibrary::Load(DataPath("fx/sounds.json"));
  int checked = 0;
  // Held in a std::function so that the lambda can call itself by name. `field` carries the name
  // of the nearest enclosing object member, and list elements inherit it, so a string inside a
  // list is still judged by the field that holds the list.
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node, const std::string& field) {
    if (node.is_object()) {
      for (const auto& [name, value] : node.items()) walk(value, name);
    } else if (node.is_array()) {
      for (const auto& value : node) walk(value, field);
    } else if (node.is_string() && field != "key" && field != "target" && !node.get<std::string>().empty()) {
      EXPECT_TRUE(library.Find(node.get<std::string>())) << field << ": " << node.get<std::string>();
      ++checked;
    }
  };
  walk(table, "");
  // Guards against an empty pass: if the table changed shape and the walk found no names, the
  // checks above would never run.
  EXPECT_GT(checked, 20);
}

TEST(SoundLibraryTest, MusicLoopsLastTheirBeatsExactly) {
  const SoundLibrary library(SoundLibrary::ParseRecipes(R"({"music": [
    {"name": "a", "tempo": 120, "beats": 16, "tracks": [{"wave": "sine", "step": 1, "notes": "C4 - . E4+G4"}]},
    {"name": "b", "tempo": 150, "beats": 32, "tracks": []}
  ]})", "test"));
  // 16 beats at 120 a minute are 16 * 0.5 = 8 s, and 32 beats at 150 are 32 * 0.4 = 12.8 s. The
  // length comes from the beats alone, so the loop without tracks has its full length too, and
  // notes that stop early do not shorten the other.
  EXPECT_EQ(library.Find("a")->Frames(), 8 * SoundSynth::kSampleRate);
  EXPECT_EQ(library.Find("b")->Frames(), std::lround(12.8 * SoundSynth::kSampleRate));
}

// Registered without rendering: with a device every clip is exactly what the synthesizer makes,
// whether the worker or the loader got to it first (the loader asks for the last one first, as the
// worker starts at the first); without one it is silence of the same length.
TEST(SoundLibraryTest, OnDemandClipsAreTheRenderedOnesOrSilenceOfTheirLength) {
  const auto recipes = SoundLibrary::ParseRecipes(R"({"sounds": [
    {"name": "a", "length": 0.25, "layers": [{"wave": "square", "from": 300, "to": 600}]},
    {"name": "b", "length": 0.5, "layers": [{"wave": "noise", "from": 2000}]},
    {"name": "c", "length": 0.1, "layers": [{"wave": "saw", "from": 880}]}
  ]})", "test");
  for (const bool audible : {true, false}) {
    EngineHarness harness;
    SoundLibrary::RegisterOnDemand(recipes, audible);
    for (auto recipe = recipes.rbegin(); recipe != recipes.rend(); ++recipe) {
      const auto clip = Resources::Load<AudioClip>(recipe->name);
      ASSERT_TRUE(clip) << recipe->name;
      EXPECT_EQ(clip->Name(), recipe->name);
      // Compares the pointers, not the samples: a second load must return the same clip object.
      EXPECT_EQ(Resources::Load<AudioClip>(recipe->name), clip) << "made once";
      if (audible) {
        // Sample-for-sample equality holds only if rendering is repeatable, so even the noise
        // layer has to come out the same each time for the same recipe.
        EXPECT_EQ(clip->Samples(), SoundSynth::Render(*recipe)->Samples()) << recipe->name;
      } else {
        EXPECT_EQ(clip->Frames(), std::lround(recipe->length * SoundSynth::kSampleRate)) << recipe->name;
        EXPECT_TRUE(std::all_of(clip->Samples().begin(), clip->Samples().end(), [](float x) { return x == 0.0f; }));
      }
    }
    EXPECT_FALSE(Resources::Load<AudioClip>("no-such-sound"));
    // The worker must be done before this pass's engine is torn down and the next one registers
    // the same names.
    WorkerThread::JoinAll();
  }
}

// A player that must not stall its frame asks whether a clip is made: the one it asks for is the
// worker's next, ahead of the recipe order, and until then it is not made on the asking thread.
TEST(SoundLibraryTest, ClipAskedForIsTheWorkersNextAndNotMadeByTheAsker) {
  std::vector<SynthRecipe> recipes;
  for (int i = 0; i < 6; ++i) {
    SynthRecipe recipe;
    recipe.name = "long-" + std::to_string(i);
    recipe.length = 5.0f;  // long enough that the worker is still at the first when asked
    recipe.layers.assign(2, SynthLayer{});
    recipes.push_back(recipe);
  }
  EngineHarness harness;
  SoundLibrary::RegisterOnDemand(recipes, true);
  // The question is also the request: asking for the last recipe is what moves it to the front of
  // the worker's queue.
  ASSERT_FALSE(SoundLibrary::IsMade("long-5"));
  while (!SoundLibrary::IsMade("long-5")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Asked at once after long-5 was ready. This holds as long as rendering 5 s of sound takes
  // longer than the gap between the two calls.
  EXPECT_FALSE(SoundLibrary::IsMade("long-4")) << "made after the one asked for";
  // An unknown name counts as made, or a player waiting for it would wait for ever.
  EXPECT_TRUE(SoundLibrary::IsMade("no-such-sound")) << "nothing to wait for";
  EXPECT_EQ(Resources::Load<AudioClip>("long-5")->Samples(), SoundSynth::Render(recipes[5])->Samples());
  WorkerThread::JoinAll();
  // Joining lets the worker finish the recipes that were passed over, so none is lost by the
  // change of order.
  EXPECT_TRUE(SoundLibrary::IsMade("long-4"));

  SoundLibrary::RegisterOnDemand(recipes, false);
  EXPECT_TRUE(SoundLibrary::IsMade("long-0")) << "silence is made on loading";
}

TEST(SoundLibraryTest, NotesHoldRestAndChord) {
  // At 60 beats a minute a step of one beat lasts 1 s. A4 starts at 0 and the dash stretches it to
  // 2 s, the dot is silent until 3 s, and the chord then starts two layers at once. That makes
  // three layers from four steps.
  const auto recipes = SoundLibrary::ParseRecipes(R"({"music": [
    {"name": "m", "tempo": 60, "beats": 4, "tracks": [{"wave": "sine", "step": 1, "notes": "A4 - . C4+E4"}]}
  ]})", "test");
  ASSERT_EQ(recipes.size(), 1u);
  const auto& layers = recipes[0].layers;
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_FLOAT_EQ(layers[0].from, 440.0f);
  EXPECT_FLOAT_EQ(layers[0].duration, 2.0f) << "held for a second step";
  EXPECT_FLOAT_EQ(layers[1].start, 3.0f) << "after the rest";
  EXPECT_FLOAT_EQ(layers[2].start, 3.0f);
  EXPECT_NEAR(layers[1].from, 261.63f, 0.01f);
  EXPECT_NEAR(layers[2].from, 329.63f, 0.01f);
}

TEST(SoundLibraryTest, NoteNames) {
  // Equal temperament around A4 = 440 Hz: C4 lies nine semitones lower, 440 * 2^(-9/12) = 261.63.
  // C#4 and Db4 are two spellings of the same pitch.
  const std::pair<const char*, float> notes[] = {{"A4", 440.0f}, {"A5", 880.0f}, {"C4", 261.63f},
                                                 {"C#4", 277.18f}, {"Db4", 277.18f}, {"Bb2", 116.54f}};
  for (const auto& [name, hz] : notes) {
    EXPECT_NEAR(SoundLibrary::NoteFrequency(name), hz, 0.01f) << name;
  }
  // In turn: an empty name, a letter outside A to G, a missing octave without and with a sharp, an
  // octave out of range, a lower-case letter, and text after a complete note.
  for (const char* bad : {"", "H4", "C", "C#", "C9", "c4", "C#4x"}) {
    EXPECT_THROW(SoundLibrary::NoteFrequency(bad), std::invalid_argument) << bad;
  }
}

TEST(SoundLibraryTest, BadRecipesNameTheEntryAndTheFault) {
  // `message` needs to be only a part of the error text. An entry without a name is reported by
  // its index, as in "#0". The three notes of one beat each fail because the loop has only two
  // beats.
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"{", "test: not valid JSON"},
      {"[]", "test: the top level must be an object"},
      {R"({"sounds": 3})", "test: \"sounds\" is not a list"},
      {R"({"sounds": [{"length": 1}]})", "sounds \"#0\": an entry needs a \"name\""},
      {R"({"sounds": [{"name": "x"}]})", "sounds \"x\": \"length\" is missing"},
      {R"({"sounds": [{"name": "x", "length": -1}]})", "sounds \"x\": \"length\" must be above 0"},
      {R"({"sounds": [{"name": "x", "length": "1"}]})", "sounds \"x\": \"length\" is not a number"},
      {R"({"sounds": [{"name": "x", "length": 1000}]})", "sounds \"x\": longer than 60 s"},
      {R"({"sounds": [{"name": "x", "length": 1, "layers": [{"wave": "organ", "from": 1}]}]})",
       "sounds \"x\": unknown wave \"organ\""},
      {R"({"sounds": [{"name": "x", "length": 1, "layers": [{"wave": "sine"}]}]})", "sounds \"x\": \"from\" is missing"},
      {R"({"sounds": [{"name": "x", "length": 1, "layers": [{"wave": "sine", "from": 1, "attack": -1}]}]})",
       "must not be negative"},
      {R"({"sounds": [{"name": "x", "length": 1}, {"name": "x", "length": 1}]})", "sounds \"x\": the name is used twice"},
      {R"({"music": [{"name": "m", "tempo": 60, "beats": 2, "tracks": [{"wave": "sine", "step": 1, "notes": "C4 D4 E4"}]}]})",
       "music \"m\": notes run past the end of the loop"},
      {R"({"music": [{"name": "m", "tempo": 60, "beats": 2, "tracks": [{"wave": "sine", "notes": "C4 Q4"}]}]})",
       "music \"m\": \"Q4\" is not a note"},
      {R"({"music": [{"name": "m", "tempo": 0, "beats": 2}]})", "music \"m\": \"tempo\" must be above 0"},
  };
  for (const Case& c : cases) {
    // A try block instead of EXPECT_THROW, because the text is checked as well as the type. Only
    // std::runtime_error is caught, so the std::invalid_argument that NoteFrequency throws for a
    // bad note has to be turned into one by the parser, with the entry's name added.
    try {
      SoundLibrary::ParseRecipes(c.json, "test");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(SoundLibrary::Load(DataPath("fx/missing.json")), std::runtime_error);
}

}  // namespace
}  // namespace eng
