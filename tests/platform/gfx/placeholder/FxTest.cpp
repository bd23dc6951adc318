/*
 * Checks that effect presets are read from JSON with precise error messages, and that the particle
 * simulation plays them. A preset text goes through FxLibrary::Parse, the preset that Find returns
 * is handed to a ParticleSimulation, and Play starts it. Time moves on through explicit Update
 * steps, so the timing checks do not depend on a clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/gfx/placeholder/FxLibrary.h"
#include "platform/gfx/placeholder/ParticleSimulation.h"

namespace eng {
namespace {

// The path is joined from string literals at compile time, so it is fixed by the build and not by
// the working directory.
FxLibrary Shipped() {
  FxLibrary library;
  library.Load(CARDLANE_SOURCE_DIR "/data/fx/effects.json");
  return library;
}

TEST(FxLibraryTest, EveryEffectTheTablesNameHasAPreset) {
  const FxLibrary library = Shipped();
  std::ifstream file(CARDLANE_SOURCE_DIR "/data/presentation/FxTable.json");
  if (!file) GTEST_SKIP() << "no effect table";
  std::stringstream text;
  text << file.rdbuf();
  const std::string content = text.str();
  // The group leaves out the quotes, and the set below folds repeated names into one.
  const std::regex name("\"(Fx/[^\"]+)\"");
  std::set<std::string> names;
  for (std::sregex_iterator it(content.begin(), content.end(), name), end; it != end; ++it) names.insert((*it)[1]);
  // Guards the loop below, which would pass without checking anything if the pattern matched
  // nothing.
  EXPECT_GT(names.size(), 50u);
  for (const std::string& n : names) EXPECT_TRUE(library.Find(n)) << n;
}

TEST(FxLibraryTest, BadPresetsNameTheEffectAndTheFault) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Messages are matched as substrings, so some cases give just the tail. Emitters are counted
  // from 0: the bad cube is the second one and is reported as emitter 1.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"fx": {}})", "needs an \"effects\" object"},
      {R"({"effects": {"Fx/A": {"emitters": []}}})", "effect \"Fx/A\": needs a list of \"emitters\""},
      {R"({"effects": {"Fx/A": {"duration": 0, "emitters": [{}]}}})", "effect \"Fx/A\": \"duration\" must be in (0, 60] s"},
      {R"({"effects": {"Fx/A": {"emitters": [{}, {"shape": "cube"}]}}})", "effect \"Fx/A\": emitter 1: unknown shape \"cube\""},
      {R"({"effects": {"Fx/A": {"emitters": [{"count": 100000}]}}})", "emitter 0: \"count\" and \"rate\" must be in 0..500"},
      {R"({"effects": {"Fx/A": {"emitters": [{"lifetime": [1, 0.5]}]}}})", "\"lifetime\" must be above 0, least first"},
      {R"({"effects": {"Fx/A": {"emitters": [{"startColor": "mauve-ish"}]}}})", "\"startColor\" is not a colour"},
      {R"({"effects": {"Fx/A": {"emitters": [{"blend": "screen"}]}}})", "unknown blend \"screen\""},
      {R"({"effects": {"Fx/A": {"emitters": [{"speed": "fast"}]}}})", "\"speed\" is not a number or [least, most]"},
  };
  for (const Case& c : cases) {
    FxLibrary library;
    try {
      library.Parse(c.json, "effects.json");
      // Reached only when Parse did not throw, which means that bad input was accepted.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// The library dies on return, and the shared pointer keeps the preset alive. The JSON must name
// its effect Fx/T or the lookup finds nothing.
std::shared_ptr<const FxPreset> Preset(const char* json) {
  FxLibrary library;
  library.Parse(json, "test");
  return library.Find("Fx/T");
}

TEST(ParticleSimulationTest, BurstsRatesAndTheEndOfAnEffect) {
  ParticleSimulation sim;
  sim.SetPreset(Preset(R"({"effects": {"Fx/T": {"duration": 1, "emitters": [
      {"count": 5, "lifetime": 0.5}, {"rate": 10, "lifetime": 0.25}]}}})"));
  sim.Play();
  // A step of zero time releases the burst of 5, while the rate emitter has not yet earned a
  // particle.
  sim.Update(0.0f, nullptr);
  EXPECT_EQ(sim.Particles().size(), 5u) << "the start count, at once";
  for (int step = 0; step < 10; ++step) sim.Update(0.1f, nullptr);
  EXPECT_FALSE(sim.IsEmitting()) << "a second of emitting, then no more";
  // Particles emitted right at the end live 0.25 s, so 0.3 s outlasts them; the burst already died
  // at 0.5 s.
  sim.Update(0.3f, nullptr);
  EXPECT_FALSE(sim.IsAlive()) << "the last particles have died";

  sim.Play();  // a pooled effect taken again starts over
  sim.Update(0.01f, nullptr);
  EXPECT_TRUE(sim.IsAlive());
  // Stopping ends the emission but not the particles in flight, so a second longer than their
  // lifetimes has to pass.
  sim.Stop();
  sim.Update(1.0f, nullptr);
  EXPECT_FALSE(sim.IsAlive());
}

TEST(ParticleSimulationTest, RateEmitsItsCountOverTheDuration) {
  ParticleSimulation sim;
  sim.SetPreset(Preset(R"({"effects": {"Fx/T": {"duration": 2, "emitters": [{"rate": 20, "lifetime": 10}]}}})"));
  sim.Play();
  // 300 steps make 5 s, well past the 2 s duration. A lifetime of 10 s means none has died, so 20
  // * 2 = 40 remain, give or take one for step rounding.
  for (int step = 0; step < 300; ++step) sim.Update(1.0f / 60.0f, nullptr);
  EXPECT_NEAR(static_cast<double>(sim.Particles().size()), 40.0, 1.0);
}

TEST(ParticleSimulationTest, LoopsEmitUntilStoppedAndParticlesMoveAndFade) {
  ParticleSimulation sim;
  sim.SetPreset(Preset(R"({"effects": {"Fx/T": {"loop": true, "duration": 0.5, "emitters": [
      {"rate": 10, "lifetime": 1, "speed": 2, "angle": 90, "size": [1, 0], "startColor": "#FF0000", "endColor": "#FF000000"}]}}})"));
  sim.Play();
  // Five seconds are ten rounds of the 0.5 s duration, so still emitting shows that the effect
  // loops.
  for (int step = 0; step < 50; ++step) sim.Update(0.1f, nullptr);
  EXPECT_TRUE(sim.IsEmitting());
  ASSERT_FALSE(sim.Particles().empty());
  // Particles are kept oldest first. At 10 a second and a lifetime of 1 s the front one is near
  // its end: at age 0.9 it is 1.8 units up, with size and alpha around 0.1.
  const ParticleSimulation::Particle& oldest = sim.Particles().front();
  EXPECT_GT(oldest.position.y, 1.0f) << "flying up at 2 units a second";
  EXPECT_NEAR(oldest.position.x, 0.0f, 1e-4f);
  EXPECT_LT(sim.SizeOf(oldest), 0.5f);
  EXPECT_LT(sim.ColorOf(oldest).a, 0.5f);
}

TEST(ParticleSimulationTest, ShapesAreDrawnOnceAndShared) {
  // Pointers are compared, so the second request must return the same texture object and not an
  // equal copy.
  const auto& ring = FxLibrary::ShapeTexture(FxShape::Ring);
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring, FxLibrary::ShapeTexture(FxShape::Ring));
  EXPECT_NE(ring, FxLibrary::ShapeTexture(FxShape::Star));
}

}  // namespace
}  // namespace eng
