/*
 * Tests how curves driven by time are written into effect materials, and how a material's textures
 * decide its shader keywords. Most cases call a config's Update by hand with a time step and a
 * list of materials, then read the property back. Update adds each step to the config's own
 * elapsed time, so repeated calls on one config build on each other. One case runs the whole
 * component in an engine, where enabling it makes private material copies and starts the configs.
 * Keyword setup is tested on its own at the end.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "battle/presentation/AnimatedEffectShaderParameter.h"
#include "battle/presentation/EffectMaterial.h"
#include "battle/presentation/EffectMaterials.h"
#include "battle/presentation/EffectShader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

using Param = AnimatedEffectShaderParameter;

// From 0 at time 0 to 1 at time 1 in a straight line.
FloatCurve Ramp() { return FloatCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}); }

// With the straight ramp, the value written equals the position on the curve, so expected numbers
// can be read as times. Delay and duration keep their defaults, under which 0.5 seconds lands at
// 0.5.
Param::Config RampConfig(Param::ParameterType type, Param::LoopType loop = Param::LoopType::Once) {
  Param::Config config;
  config.type = type;
  config.loopType = loop;
  config.floatCurve = Ramp();
  return config;
}

TEST(AnimatedEffectShaderParameterTest, LoopsMapTheElapsedTimeOntoTheCurve) {
  struct Case {
    Param::LoopType loop;
    float elapsed;
    float value;
  };
  // Once stops at the last key, so 1.5 gives 1. Repeat drops whole rounds, so 1.25 gives 0.25.
  // PingPong runs back on every second round: 1.25 gives 2 - 1.25 = 0.75, and 2.25 is going
  // forward again at 0.25.
  for (const Case& c : {Case{Param::LoopType::Once, 0.5f, 0.5f}, Case{Param::LoopType::Once, 1.5f, 1.0f},
                        Case{Param::LoopType::Repeat, 1.25f, 0.25f}, Case{Param::LoopType::PingPong, 0.5f, 0.5f},
                        Case{Param::LoopType::PingPong, 1.25f, 0.75f}, Case{Param::LoopType::PingPong, 2.25f, 0.25f}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.loop)) + " at " + std::to_string(c.elapsed));
    auto material = std::make_shared<EffectMaterial>();
    Param::Config config = RampConfig(Param::ParameterType::MultiplyPower, c.loop);
    config.Update(c.elapsed, {material});
    EXPECT_NEAR(material->GetFloat("_MultiplyPower"), c.value, 1e-5f);
  }
}

TEST(AnimatedEffectShaderParameterTest, TheDelayHoldsTheFirstKeyAndIsNotTakenOffTheTime) {
  auto material = std::make_shared<EffectMaterial>();
  Param::Config config = RampConfig(Param::ParameterType::AdditionPower);
  // Elapsed time includes the delay. At 0.75 the delay of 1 still holds the first key; at 1.0 the
  // position is 1.0 / 2 = 0.5, and at 1.5 it is 1.5 / 2 = 0.75. The first half of the curve is
  // therefore never shown with these settings.
  config.startDelay = 1.0f;
  config.duration = 2.0f;
  config.Update(0.75f, {material});
  EXPECT_EQ(material->GetFloat("_AdditionPower"), 0.0f);
  config.Update(0.25f, {material});
  EXPECT_NEAR(material->GetFloat("_AdditionPower"), 0.5f, 1e-5f) << "it jumps to startDelay / duration";
  config.Update(0.5f, {material});
  EXPECT_NEAR(material->GetFloat("_AdditionPower"), 0.75f, 1e-5f);
}

TEST(AnimatedEffectShaderParameterTest, ACurveOfOneKeyWritesNothingAndKeepsItsTime) {
  auto material = std::make_shared<EffectMaterial>();
  Param::Config config;
  config.type = Param::ParameterType::MultiplyPower;
  config.floatCurve = FloatCurve({{0.0f, 0.7f}});
  config.Update(0.5f, {material});
  // Asks whether the property exists, since reading its value could not tell an untouched material
  // from one that was written. Elapsed staying at 0 shows that Update leaves before it counts the
  // time.
  EXPECT_FALSE(material->HasProperty("_MultiplyPower"));
  EXPECT_EQ(config.Elapsed(), 0.0f);
}

TEST(AnimatedEffectShaderParameterTest, EachParameterWritesItsPropertyItsWay) {
  struct Case {
    Param::ParameterType type;
    float value;
  };
  // A tile or offset parameter writes one axis and must keep the other: MainUVTileX at 0.5 turns
  // (1, 2) into (0.5, 2). RimPower is stored under a different name, _RimIntensity, and RimColor
  // uses its value as a position in a colour range, where 1.5 counts as the end.
  const auto check = [](Param::ParameterType type, float v, const EffectMaterial& m) {
    switch (type) {
      case Param::ParameterType::MainUVTileX: EXPECT_EQ(m.GetTextureScale("_MainTex"), eng::Vector2(v, 2.0f)); break;
      case Param::ParameterType::DissolveUVTileY: EXPECT_EQ(m.GetTextureScale("_DissolveTex"), eng::Vector2(3.0f, v)); break;
      case Param::ParameterType::AdditionUVOffsetX: EXPECT_EQ(m.GetTextureOffset("_AdditionTex"), eng::Vector2(v, 0.5f)); break;
      case Param::ParameterType::MultiplyUVOffsetY: EXPECT_EQ(m.GetTextureOffset("_MultiplyTex"), eng::Vector2(0.5f, v)); break;
      case Param::ParameterType::RimPower: EXPECT_EQ(m.GetFloat("_RimIntensity"), v); break;
      case Param::ParameterType::DissolveThickness: EXPECT_EQ(m.GetFloat("_DissolveThickness"), v); break;
      case Param::ParameterType::RimColor: EXPECT_EQ(m.GetColor("_RimColor"), eng::Color::white) << "clamped to the end"; break;
      default: FAIL();
    }
  };
  for (const Case& c : {Case{Param::ParameterType::MainUVTileX, 0.5f}, Case{Param::ParameterType::DissolveUVTileY, 0.5f},
                        Case{Param::ParameterType::AdditionUVOffsetX, 0.5f}, Case{Param::ParameterType::MultiplyUVOffsetY, 0.5f},
                        Case{Param::ParameterType::RimPower, 0.5f}, Case{Param::ParameterType::DissolveThickness, 0.5f},
                        Case{Param::ParameterType::RimColor, 1.5f}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto material = std::make_shared<EffectMaterial>();
    // The axis that must survive gets a value of its own in each slot, so an Update that overwrote
    // both axes would be noticed.
    material->SetTextureScale("_MainTex", {1.0f, 2.0f});
    material->SetTextureScale("_DissolveTex", {3.0f, 1.0f});
    material->SetTextureOffset("_AdditionTex", {0.0f, 0.5f});
    material->SetTextureOffset("_MultiplyTex", {0.5f, 0.0f});
    Param::Config config;
    config.type = c.type;
    // Both keys hold the same value, so the result does not depend on the time and can be compared
    // exactly.
    config.floatCurve = FloatCurve({{0.0f, c.value}, {1.0f, c.value}});
    config.Update(0.5f, {material});
    check(c.type, c.value, *material);
  }
}

TEST(AnimatedEffectShaderParameterTest, AParameterWithoutAPropertyIsNotImplemented) {
  // Neither number stands for a parameter with a property, and Update must throw for them instead
  // of silently writing nothing.
  for (int type : {0, 999}) {
    auto material = std::make_shared<EffectMaterial>();
    Param::Config config = RampConfig(static_cast<Param::ParameterType>(type));
    EXPECT_THROW(config.Update(0.5f, {material}), std::logic_error) << type;
  }
}

TEST(AnimatedEffectShaderParameterTest, TheEffectAnimatesItsOwnCopiesAndRestartsWhenEnabledAgain) {
  eng::EngineHarness harness;
  auto shared = std::make_shared<EffectMaterial>();
  shared->SetFloat("_MultiplyPower", 9.0f);
  eng::GameObject& effect = eng::GameObject::Create("Effect");
  // Built while inactive, so that the shared materials and the configs are in place when enabling
  // copies and starts them.
  effect.SetActive(false);
  effect.AddComponent<EffectMaterials>().sharedMaterials = {shared};
  auto& animated = effect.AddComponent<Param>();
  Param::Config restarting = RampConfig(Param::ParameterType::MultiplyPower);
  Param::Config continuing = RampConfig(Param::ParameterType::AdditionPower);
  continuing.resetType = Param::ResetType::NoReset;
  animated.configs = {restarting, continuing};
  effect.SetActive(true);

  ASSERT_EQ(animated.Materials().size(), 1u);
  EXPECT_EQ(animated.Materials()[0]->GetFloat("_MultiplyPower"), 0.0f) << "written at once when enabled";
  harness.StepSeconds(0.5);
  EXPECT_NEAR(animated.Materials()[0]->GetFloat("_MultiplyPower"), 0.5f, 0.02f);
  EXPECT_EQ(shared->GetFloat("_MultiplyPower"), 9.0f) << "the shared material stays as authored";
  // The copies the component writes to are the very objects EffectMaterials reports as active;
  // with separate copies the animation would never be seen.
  EXPECT_EQ(effect.GetComponent<EffectMaterials>()->ActiveMaterials()[0].get(), animated.Materials()[0].get());

  effect.SetActive(false);
  effect.SetActive(true);
  // After enabling again, the first config is back at 0, while the one marked NoReset carries on
  // from about 0.5. The tolerance allows for time advancing in whole frames.
  EXPECT_EQ(animated.Materials()[0]->GetFloat("_MultiplyPower"), 0.0f);
  EXPECT_NEAR(animated.Materials()[0]->GetFloat("_AdditionPower"), 0.5f, 0.02f);
}

TEST(EffectShaderTest, KeywordsFollowTheMaterialsTextures) {
  const auto texture = eng::Texture::White();
  struct Case {
    const char* name;
    void (*make)(EffectMaterial&, const std::shared_ptr<eng::Texture>&);
    std::vector<std::string> keywords;
  };
  const Case cases[] = {
      {"bare", [](EffectMaterial&, const std::shared_ptr<eng::Texture>&) {}, {"_USEMIPMAPBIAS"}},
      {"empty slots", [](EffectMaterial& m, const std::shared_ptr<eng::Texture>&) {
         // A slot that is present but empty still counts for thickness: _DISSOLVETHICKNESS comes
         // on although _DISSOLVE needs a real texture. In the last case the dissolve slot was
         // never set, and the same thickness gives no keyword.
         m.SetTexture("_MultiplyTex", nullptr);
         m.SetTexture("_DissolveTex", nullptr);
         m.SetFloat("_DissolveThickness", 0.2f);
       }, {"_DISSOLVETHICKNESS", "_USEMIPMAPBIAS"}},
      {"every layer", [](EffectMaterial& m, const std::shared_ptr<eng::Texture>& t) {
         for (const char* slot : {"_MultiplyTex", "_AdditionTex", "_RimRamp", "_DissolveTex"}) m.SetTexture(slot, t);
       }, {"_ADDITION", "_DISSOLVE", "_MULTIPLY", "_RIM", "_USEMIPMAPBIAS"}},
      {"thickness without a dissolve", [](EffectMaterial& m, const std::shared_ptr<eng::Texture>&) {
         m.SetFloat("_DissolveThickness", 0.2f);
       }, {"_USEMIPMAPBIAS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectMaterial material;
    // Starts with the layer keywords switched on, so SetupMaterial must also remove those that no
    // longer apply; the bare material has to end with _USEMIPMAPBIAS alone.
    for (const char* stale : {"_MULTIPLY", "_ADDITION", "_RIM", "_DISSOLVE", "_DISSOLVETHICKNESS"}) material.EnableKeyword(stale);
    c.make(material, texture);
    EffectShader::SetupMaterial(material);
    // The comparison includes order, so the expected lists are written alphabetically, in the
    // order Keywords yields them.
    EXPECT_EQ(std::vector<std::string>(material.Keywords().begin(), material.Keywords().end()), c.keywords);
  }
}

}  // namespace
