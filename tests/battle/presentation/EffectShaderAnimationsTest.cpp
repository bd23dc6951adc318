/*
 * Checks that shader animations described in JSON reach the particles of spawned effects, and that
 * faulty descriptions are refused. The fixture registers the effect templates and installs the
 * animations on them; each spawned copy then drives its particles' tint as the harness steps. The
 * parse test works on text alone until its last step, which installs an entry.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "battle/presentation/AnimatedEffectShaderParameter.h"
#include "battle/presentation/EffectShaderAnimations.h"
#include "battle/presentation/EffectShaderLook.h"
#include "platform/anim/UIParticleEffect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/gfx/placeholder/ParticleEffect.h"

namespace {

// The harness is a member, so the engine exists before the constructor body runs. Templates are
// registered before Install, which throws when an entry names an effect that does not exist.
class EffectShaderAnimationsTest : public ::testing::Test {
 protected:
  EffectShaderAnimationsTest() {
    eng::EffectTemplates::Register();
    EffectShaderAnimations::Install();
  }

  eng::GameObject& Spawn(const std::string& name) {
    const auto original = eng::Resources::Load<eng::Template>(name);
    if (!original) throw std::runtime_error("no template " + name);
    return eng::Object::Instantiate(*original);
  }

  eng::EngineHarness harness;
};

// The built-in effects that animate their shader, as the battle spawns them: the particles take
// the animated look, and a pooled effect taken again starts its animation over.
TEST_F(EffectShaderAnimationsTest, AnimatedEffectsShowTheirShaderOnTheirParticles) {
  eng::GameObject& death = Spawn("Fx/Die");
  const auto* animated = death.GetComponent<AnimatedEffectShaderParameter>();
  ASSERT_NE(animated, nullptr);
  EXPECT_FALSE(animated->configs.empty());
  const auto* particles = death.GetComponent<eng::ParticleEffect>();
  ASSERT_NE(particles, nullptr);
  harness.Step();
  EXPECT_FLOAT_EQ(particles->Tint().a, 1.0f) << "not dissolved at first";
  harness.StepSeconds(1.3);
  EXPECT_LT(particles->Tint().a, 0.1f) << "dissolved by the end";
  // Switching off and on stands in for a trip through the pool. Alpha was below 0.1 just before,
  // so 1.0 can only come from a restart.
  death.SetActive(false);
  death.SetActive(true);
  harness.Step();
  EXPECT_FLOAT_EQ(particles->Tint().a, 1.0f) << "taken again, it starts over";

  eng::GameObject& spawn = Spawn("Fx/Spawn");
  // Blue serves as the witness for the rim colour: below 0.9 at 0.24 seconds, back to 1.0 by 1.24.
  harness.StepSeconds(0.24);
  const eng::Color rim = spawn.GetComponent<eng::ParticleEffect>()->Tint();
  EXPECT_LT(rim.b, 0.9f) << "the rim colour tints the particles at its height";
  harness.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(spawn.GetComponent<eng::ParticleEffect>()->Tint().b, 1.0f) << "and lets go";

  eng::GameObject& plain = Spawn("Fx/Hit/Melee");
  EXPECT_EQ(plain.GetComponent<AnimatedEffectShaderParameter>(), nullptr) << "the others stay plain";
}

TEST(EffectShaderAnimationsParseTest, FaultsNameTheTemplateAndTheMember) {
  // Each case pairs one fault with the path its message must contain, down to the index, as in
  // configs[0].curve. That curve's first numbers run backwards, from 1 to 0.
  struct Case {
    const char* json;
    const char* names;
  } cases[] = {
      {R"({"templates": {"Fx/Die": {"configs": [{"type": "Glow"}]}}})", "Fx/Die.configs[0].type"},
      {R"({"templates": {"Fx/Die": {"configs": [{"type": "RimPower", "curve": [[1, 0], [0, 1]]}]}}})", "Fx/Die.configs[0].curve"},
      {R"({"templates": {"Fx/Die": {"configs": [{"type": "RimPower", "loop": "Twice"}]}}})", "Fx/Die.configs[0].loop"},
      {R"({"templates": {"Fx/Die": {"colors": {"_RimColor": 7}}}})", "Fx/Die.colors._RimColor"},
  };
  for (const Case& c : cases) {
    try {
      EffectShaderAnimations::Parse(c.json);
      ADD_FAILURE() << c.names << " was taken";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << error.what();
    }
  }
  // Parse accepts a template name it does not know; the name is checked only when Install looks
  // for the effect.
  const auto entries = EffectShaderAnimations::Parse(R"({"templates": {"Fx/Nothing": {}}})");
  EXPECT_THROW(EffectShaderAnimations::Install(entries), std::runtime_error) << "an effect that does not exist";
}

}  // namespace
