/*
 * Checks how the presentation systems turn unit records and battle events into what a character
 * shows: place, facing, height, animation, tint, shake and fade. A test writes a record, tag or
 * buffer, or raises an event, then steps the engine and reads the character or the record back.
 * The fixture hooks the world's update into the engine's frame, so one Step runs the systems once.
 * Attack and skill events act within Raise and are checked without a Step.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "battle/presentation/AnimationSystem.h"
#include "battle/presentation/CharacterFadeSystem.h"
#include "battle/presentation/CharacterUnitViews.h"
#include "battle/presentation/DamageFeedbackSystem.h"
#include "battle/presentation/FlashSystem.h"
#include "battle/presentation/Rigidbody2D.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/components/CharacterFadeComponent.h"
#include "battle/simulation/components/FlashComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SkillMoveBufferData.h"
#include "battle/simulation/components/UnitTags.h"
#include "foundation/events/BattleEventData.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/gfx/Vignette.h"
#include "platform/engine/Transform.h"

namespace presentation_test {
namespace {

// A nexus record carries this type too, but its view comes from AttachNexus, which does not take
// it.
constexpr int kSwordsman = 1001;

// Units with characters in a battle world whose presentation systems run every frame; the test plays
// the simulation's part by writing the units' records and raising its events.
class UnitViewSystemsTest : public PresentationTest {
 protected:
  // The base SetUp must run first, since it creates the context that the battle, the world and two
  // of the systems come from.
  void SetUp() override {
    PresentationTest::SetUp();
    GetBattle().Bind(MakeBattleInfo("Practice", 1, true));  // the local user plays Red
    World().AddSystem<AnimationSystem>(ecs::UpdateGroup::Normal, *context);
    World().AddSystem<FlashSystem>(ecs::UpdateGroup::Normal);
    World().AddSystem<CharacterFadeSystem>(ecs::UpdateGroup::Normal);
    feedback = &World().AddSystem<DamageFeedbackSystem>(ecs::UpdateGroup::Normal, *context);
    UpdateWorldEachFrame();
  }

  // Builds a unit as the simulation would leave it: view, tag, buffers and record. No frame runs
  // in between, so the systems first meet the unit when it is complete.
  ecs::Entity MakeUnit(eng::Vector3 position, UnitType unitType = UnitType::Hero, TeamType team = TeamType::Red) {
    ecs::World& world = World();
    const ecs::Entity entity = world.CreateEntity();
    CharacterUnitViews views;
    if (unitType == UnitType::Nexus) {
      views.AttachNexus(world, entity, BattleType::Practice, SideType::Left, position);
      world.Add(entity, NexusTag{});
    } else {
      views.AttachCharacter(world, entity, kSwordsman);
      world.Add(entity, HeroTag{});
    }
    // Both buffers start empty but must exist, since tests fetch them later to add entries.
    world.AddBuffer<StatusEffectData>(entity);
    world.AddBuffer<SkillMoveBufferData>(entity);
    ParameterComponent unit;
    unit.owner = entity;
    unit.unitType = unitType;
    unit.type = kSwordsman;
    unit.hp = unit.maxHp = 100;
    unit.team = team;
    // The record keeps its place in simulation form, so scene coordinates are converted here and
    // in each test that moves a unit.
    unit.position = BattleUtils::ToSimulation(position);
    unit.orgDirection = 1.0f;
    unit.scale = 1.0f;
    world.Add(entity, unit);
    return entity;
  }

  ParameterComponent Unit(ecs::Entity entity) { return World().Get<ParameterComponent>(entity); }
  // Works on a copy and writes the whole record back. The systems keep smoothing state in the same
  // record, so it has to be read afresh for each change; setting an older copy would undo that
  // state.
  void Change(ecs::Entity entity, const std::function<void(ParameterComponent&)>& change) {
    ParameterComponent unit = Unit(entity);
    change(unit);
    World().Set(entity, unit);
  }
  // The unit must have a CharacterRef whose character still exists.
  Character& View(ecs::Entity entity) { return *World().GetManaged<CharacterRef>(entity)->Get(); }
  void AddEffect(ecs::Entity entity, StatusEffectType type) {
    StatusEffectData effect;
    effect.type = type;
    World().GetBuffer<StatusEffectData>(entity).Add(effect);
  }
  // Only raises the event and leaves the record's hp alone, so a hit does not kill. Skill 0 is a
  // plain attack.
  void Hit(ecs::Entity target, int skill, int amt = 10) {
    DamagedEventData hit;
    hit.target = target;
    hit.amt = amt;
    hit.skill = skill;
    Events().damaged.Raise(hit);
  }
  // The flash lives in the skeleton's black color, which is plain black at rest.
  eng::Color Tint(ecs::Entity entity) { return View(entity).Rig()->GetSkeleton()->BlackColor(); }

  // Points into the world, so it is valid no longer than the context.
  DamageFeedbackSystem* feedback = nullptr;
};

TEST_F(UnitViewSystemsTest, ACharacterFollowsItsRecordsPlaceAndFacing) {
  const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
  Change(unit, [](ParameterComponent& p) {
    p.position = BattleUtils::ToSimulation(eng::Vector3(2.0f, 0.5f, 0.0f));
    p.orgDirection = -1.0f;
  });
  // After one frame the character is still on its way, so the smoothing velocities are not zero
  // and it walks. Half a second later it has arrived and stands.
  harness->Step();
  EXPECT_NE(Unit(unit).positionSmoothVel, eng::Vector3::zero) << "the smoothing state lives in the record";
  EXPECT_NE(Unit(unit).scaleSmoothVel, eng::Vector3::zero);
  EXPECT_TRUE(View(unit).StateMachine()->GetBool("isMoving"));
  harness->StepSeconds(0.5);
  const eng::Transform& wrapper = View(unit).GetTransform();
  EXPECT_NEAR(eng::Vector3::Distance(wrapper.Position(), {2.0f, 0.5f, 0.0f}), 0.0f, 0.01f);
  EXPECT_NEAR(wrapper.LocalScale().x, -1.0f, 0.01f) << "faces the way it walks";
  EXPECT_FALSE(View(unit).StateMachine()->GetBool("isMoving"));

  // With an entry in this buffer the jump from x 2 to x 5 counts as a skill's move, so isMoving
  // stays false where the first move set it.
  World().GetBuffer<SkillMoveBufferData>(unit).Add(SkillMoveBufferData{});
  Change(unit, [](ParameterComponent& p) { p.position = BattleUtils::ToSimulation(eng::Vector3(5.0f, 0.5f, 0.0f)); });
  harness->Step();
  EXPECT_FALSE(View(unit).StateMachine()->GetBool("isMoving")) << "a skill's move does not walk";
}

TEST_F(UnitViewSystemsTest, ABubbleLiftsAGroundUnitAndLetsItSinkBackButLeavesFlyersAlone) {
  const ecs::Entity ground = MakeUnit({0.0f, 0.0f, 0.0f});
  const ecs::Entity flyer = MakeUnit({1.0f, 0.0f, 0.0f});
  Change(flyer, [](ParameterComponent& p) { p.isAir = true; });
  View(flyer).SetFlyingHeight(0.5f);
  AddEffect(ground, StatusEffectType::Bubble);
  AddEffect(flyer, StatusEffectType::Bubble);

  harness->StepSeconds(0.5);
  // A rise of 0.8 in 0.5 s is 1.6 per second. After 1.5 s that would make 2.4, but the lift stops
  // at 1.6.
  EXPECT_NEAR(View(ground).FlyingHeight(), 0.8f, 0.03f);
  EXPECT_TRUE(View(ground).StateMachine()->GetBool("isMoving")) << "it struggles in the bubble";
  harness->StepSeconds(1.0);
  EXPECT_FLOAT_EQ(View(ground).FlyingHeight(), 1.6f);
  // The height is applied to the body inside the character, not to the wrapper that follows the
  // record's place.
  EXPECT_FLOAT_EQ(View(ground).Body()->LocalPosition().y, 1.6f);
  EXPECT_FLOAT_EQ(View(flyer).FlyingHeight(), 0.5f);

  World().GetBuffer<StatusEffectData>(ground).Clear();
  harness->StepSeconds(0.25);
  // Sinking is faster than rising: half of 1.6 is gone after 0.25 s, and by 0.75 s the unit rests
  // at exactly 0, not below it.
  EXPECT_NEAR(View(ground).FlyingHeight(), 0.8f, 0.06f);
  harness->StepSeconds(0.5);
  EXPECT_EQ(View(ground).FlyingHeight(), 0.0f);
}

TEST_F(UnitViewSystemsTest, ADeadUnitDiesOnceAndAnInstantKillBlowsItAwayFirst) {
  for (bool instantKill : {false, true}) {
    SCOPED_TRACE(instantKill);
    const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
    harness->Step(4);
    std::vector<std::string> shown;
    EventSubscriptions listening;
    // The unit of the first pass is still in the world during the second, so the handlers count
    // only events of the current one.
    listening.Add(Events().blownAway.Subscribe([&](const EntityEventData& e) { if (e.entity == unit) shown.push_back("blownAway"); }));
    listening.Add(Events().unitDied.Subscribe([&](const EntityEventData& e) { if (e.entity == unit) shown.push_back("unitDied"); }));
    // The tag and the zero hp arrive in the same frame, so the system finds the tag when it first
    // sees the unit dead.
    if (instantKill) World().Add(unit, InstantKillTag{});
    Change(unit, [](ParameterComponent& p) { p.hp = 0; });
    // Several frames pass with hp at 0, so an event raised once per frame would show up more than
    // once in the list.
    harness->Step(5);

    EXPECT_TRUE(View(unit).IsInDieState());
    EXPECT_EQ(View(unit).StateMachine()->CurrentStateFullName(), "Base Layer.die");
    const std::vector<std::string> expected =
        instantKill ? std::vector<std::string>{"blownAway", "unitDied"} : std::vector<std::string>{"unitDied"};
    EXPECT_EQ(shown, expected);
    const eng::Vector2 velocity = View(unit).GetComponent<Rigidbody2D>()->Velocity();
    if (instantKill) {
      // The unit faces along positive x, so being thrown backwards means a negative x velocity.
      EXPECT_LT(velocity.x, 0.0f) << "thrown against its facing";
      EXPECT_GT(velocity.y, 0.0f);
      EXPECT_LT(View(unit).GetTransform().Position().x, 0.0f);
    } else {
      EXPECT_EQ(velocity, eng::Vector2());
    }
  }
}

TEST_F(UnitViewSystemsTest, AFlyerThatDiesFallsAndADeadNexusStaysUp) {
  const ecs::Entity flyer = MakeUnit({0.0f, 0.0f, 0.0f});
  View(flyer).SetFlyingHeight(1.0f);
  Change(flyer, [](ParameterComponent& p) {
    p.isAir = true;
    p.hp = 0;
  });
  harness->StepSeconds(0.125);
  // Falling from 1.0 to about 0.5 in 0.125 s averages 4 per second, so the flyer is down after
  // about 0.25 s. The next check, at 0.375 s, expects exactly 0.
  EXPECT_NEAR(View(flyer).FlyingHeight(), 0.5f, 0.07f);
  harness->StepSeconds(0.25);
  EXPECT_EQ(View(flyer).FlyingHeight(), 0.0f);

  const ecs::Entity nexus = MakeUnit({-6.0f, 0.0f, 0.0f}, UnitType::Nexus);
  int deaths = 0;
  const EventSubscription listening = Events().unitDied.Subscribe([&](const EntityEventData&) { ++deaths; });
  Change(nexus, [](ParameterComponent& p) { p.hp = 0; });
  harness->Step(3);
  // Zero hp alone would count as a death for a hero; for a nexus neither the event nor the die
  // state follows.
  EXPECT_EQ(deaths, 0);
  EXPECT_FALSE(View(nexus).IsInDieState());
}

TEST_F(UnitViewSystemsTest, ATransformedUnitIsHiddenAndSaidSoEveryFrame) {
  const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
  int told = 0;
  const EventSubscription listening = Events().unitTransformed.Subscribe([&](const EntityEventData&) { ++told; });
  Change(unit, [](ParameterComponent& p) {
    p.hp = 0;
    p.transformed = true;
  });
  harness->Step(3);
  // One event for each of the three frames, unlike unitDied, which comes once per death.
  EXPECT_EQ(told, 3);
  // The unit is hidden by switching its rig off, not by playing a death.
  EXPECT_FALSE(View(unit).Rig()->Enabled());
  EXPECT_FALSE(View(unit).IsInDieState() && View(unit).StateMachine()->CurrentStateFullName() == "Base Layer.die");
}

TEST_F(UnitViewSystemsTest, AttacksAndSkillsPlayTheirAnimations) {
  const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
  Events().attackStarted.Raise({unit});
  EXPECT_EQ(View(unit).StateMachine()->CurrentStateFullName(), "Base Layer.attack");

  struct Case {
    int skill;
    int animation;
    const char* state;
  };
  // The animation number decides before the skill number. At -1 nothing plays and the state
  // remains stay; at 0 the skill's own animation plays, so skill 2 gives skill2; a positive number
  // picks the animation itself, so skill 1 with animation 2 also gives skill2.
  for (const Case& c : {Case{1, -1, "Base Layer.stay"}, Case{2, 0, "Base Layer.skill2"}, Case{1, 0, "Base Layer.skill1"},
                        Case{1, 2, "Base Layer.skill2"}, Case{2, 1, "Base Layer.skill1"}}) {
    SCOPED_TRACE(std::to_string(c.skill) + "/" + std::to_string(c.animation));
    // Starting from stay keeps a case from passing on the state the previous one left.
    View(unit).StateMachine()->Play("stay");
    Events().skillStarted.Raise({unit, c.skill, c.animation});
    EXPECT_EQ(View(unit).StateMachine()->CurrentStateFullName(), c.state);
  }

  World().DestroyEntity(unit);
  EXPECT_NO_THROW(Events().attackStarted.Raise({unit})) << "a gone unit is ignored";
}

TEST_F(UnitViewSystemsTest, AHitFlashesItsTargetWhiteForAnAttackRedForASkillAndYellowWhenImmune) {
  struct Case {
    const char* name;
    int skill;
    bool immune;
    eng::Color color;
    float duration;
  };
  for (const Case& c : {Case{"attack", 0, false, eng::Color::white, 0.1f}, Case{"skill", 2, false, eng::Color::red, 0.2f},
                        Case{"immune", 0, true, {1.0f, 0.922f, 0.016f, 1.0f}, 0.1f}}) {
    SCOPED_TRACE(c.name);
    const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
    if (c.immune) {
      Events().immuned.Raise({unit});
    } else {
      Hit(unit, c.skill);
    }
    harness->Step();
    EXPECT_EQ(Tint(unit), c.color);
    // With a frame of about 0.017 s, a flash of 0.1 s is checked at about 0.08 s, still tinted,
    // and again at about 0.14 s, when it must be over. The 0.2 s flash is checked at about 0.18 s
    // and 0.24 s.
    harness->StepSeconds(c.duration - 0.04);
    EXPECT_EQ(Tint(unit), c.color);
    harness->StepSeconds(0.06);
    EXPECT_EQ(Tint(unit), eng::Color::black);
    EXPECT_FALSE(World().Has<FlashComponent>(unit));
  }

  const ecs::Entity unhurt = MakeUnit({0.0f, 0.0f, 0.0f});
  Hit(unhurt, 0, 0);
  EXPECT_FALSE(World().Has<FlashComponent>(unhurt)) << "a hit that did no damage shows nothing";
}

TEST_F(UnitViewSystemsTest, AHitShakesTheBodyBackToRest) {
  const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
  harness->Step();
  // Taken after a frame has placed the character. The shake has to end at exactly this position,
  // so that repeated hits cannot make the body drift.
  const eng::Vector3 rest = View(unit).Body()->LocalPosition();
  Hit(unit, 0);
  harness->Step(2);
  EXPECT_NE(View(unit).Body()->LocalPosition(), rest);
  harness->StepSeconds(0.2);
  EXPECT_EQ(View(unit).Body()->LocalPosition(), rest);
}

TEST_F(UnitViewSystemsTest, HitsOnTheOwnNexusPulseTheVignetteOnceAtATime) {
  // A null renderer is enough, since the test reads the intensity in the volume profile and not a
  // picture.
  eng::Graphics graphics(std::make_unique<eng::NullRenderer>(640, 360));
  auto profile = std::make_shared<eng::VolumeProfile>();
  eng::Vignette& vignette = profile->AddVignette();
  graphics.SetVolumeProfile(profile);
  const ecs::Entity own = MakeUnit({-6.0f, 0.0f, 0.0f}, UnitType::Nexus, TeamType::Red);
  const ecs::Entity theirs = MakeUnit({6.0f, 0.0f, 0.0f}, UnitType::Nexus, TeamType::Blue);

  Hit(theirs, 0);
  harness->Step(4);
  EXPECT_EQ(vignette.intensity, 0.0f);
  // An id of 0 means that no vignette pulse is running.
  EXPECT_EQ(feedback->VignetteSequenceId(), 0);

  float peak = 0.0f;
  int pulses = 0;
  float last = 0.0f;
  Hit(own, 0);
  for (int frame = 0; frame < 32; ++frame) {
    if (frame == 3) Hit(own, 0);  // 0.05 s later
    harness->Step();
    // A pulse is counted when the intensity leaves exactly 0. The second hit falls into the
    // running pulse, so it must not start another, neither at once nor after the first has ended.
    if (last == 0.0f && vignette.intensity > 0.0f) ++pulses;
    last = vignette.intensity;
    peak = std::max(peak, vignette.intensity);
  }
  EXPECT_EQ(pulses, 1);
  EXPECT_NEAR(peak, 0.4f, 0.03f);
  EXPECT_EQ(vignette.intensity, 0.0f);
  // Back at 0 once the pulse has ended, as before the first hit.
  EXPECT_EQ(feedback->VignetteSequenceId(), 0);
}

TEST_F(UnitViewSystemsTest, ADeadHeroStaysForTwoSecondsThenFadesAndTheFadeStaysOnItsEntity) {
  const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
  harness->Step();
  World().Add(unit, CharacterFadeComponent::Default);
  auto alpha = [&] { return View(unit).Rig()->GetSkeleton()->GetColor().a; };
  // The steps add up to 1.95 s, 2.10 s and 2.25 s: fully opaque just before the two seconds are
  // over, partly faded shortly after, and gone at the last check.
  harness->StepSeconds(1.95);
  EXPECT_EQ(alpha(), 1.0f);
  harness->StepSeconds(0.15);
  EXPECT_GT(alpha(), 0.0f);
  EXPECT_LT(alpha(), 1.0f);
  harness->StepSeconds(0.15);
  EXPECT_EQ(alpha(), 0.0f);
  EXPECT_TRUE(World().Has<CharacterFadeComponent>(unit)) << "the simulation reads it as the death's mark";
}

}  // namespace
}  // namespace presentation_test
