/*
 * Runs single skill actions through SkillActions::ProcessSkillAction on a small battle of one
 * caster and one target, and checks both the outcome and how many random draws were spent. Tables
 * of cases drive most of it: one for the gates that decide whether an action acts, one for what
 * each kind does, one for the self-destruct blast. A case builds an action, puts it in the
 * caster's card through ActionScene, adjusts the records, fixes the next percent draw and then
 * runs. Damage, heal and spawner items are read after Playback, because they are created by
 * deferred commands, while shoves and the blast's kill show at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "battle/simulation/rules/SkillActions.h"
#include "foundation/events/EventBus.h"

namespace {

using skill_test::DrawCounter;
using skill_test::SetNextPercent;
using skill_test::SkillFixture;

// Damage, heal and spawner items made in this tick are expected to carry 11, the tick after it.
constexpr int kTick = 10;
// The id under which SkillOf stores the skill in the caster's card. It must match the id given to
// ProcessSkillAction, since a dash is expected to take its target sort from that skill.
constexpr int kSkill = 1;

// With chance 0 the effect is applied without a draw, so it leaves the draw counts of a case
// alone. A keepTime of 1 s is expected to become 10 ticks.
StatusEffectData Effect(StatusEffectType type, int chance = 0, float keepTime = 1.0f) {
  StatusEffectData effect;
  effect.type = type;
  effect.chance = chance;
  effect.keepTime = keepTime;
  effect.value = 0.25f;
  return effect;
}

// Leaves the condition, chance and target at their defaults. The kind cases rely on this: a plain
// action then passes the gates without spending a draw.
SkillActionData Action(SkillAction type) {
  SkillActionData action;
  action.type = type;
  return action;
}

// A caster of Red at x 0 facing the enemy, a Blue target at x 100, and one skill holding `action`.
struct ActionScene {
  // The subscriptions capture this and append to the two vectors, so a scene must stay where it
  // was built. The vectors are declared before the subscriptions and therefore outlive them when
  // the scene is destroyed.
  explicit ActionScene(const SkillActionData& action, TargetSort targetSort = TargetSort::Default)
      : f({SkillFixture::HeroCard({SkillOf(action, targetSort)})}),
        shields(f.events().shieldAdded.Subscribe([this](const EntityEventData& d) { shielded.push_back(d.entity); })),
        blasts(f.events().selfDestructed.Subscribe([this](const EntityEventData& d) { blown.push_back(d.entity); })) {
    // Red at 0 faces towards larger x, so an unturned caster shoves the target from 100 upwards.
    caster = f.Spawn(f.Unit(TeamType::Red, 0));
    target = f.Spawn(f.Unit(TeamType::Blue, 100));
  }

  // Static because the constructor calls it while f is still being initialised, before the other
  // members exist.
  static SkillData SkillOf(const SkillActionData& action, TargetSort targetSort) {
    SkillData skill;
    skill.id = kSkill;
    skill.target = TargetType::Enemy;
    skill.targetSort = targetSort;
    skill.actions = SharedList<SkillActionData>({action});
    return skill;
  }

  // Runs the action on the target (or on the caster for a Self action) and counts its draws.
  int Run(const SkillActionData& action, int hitNo = 0, int targetCount = 1) {
    // Created before the action runs, so that every draw the action makes falls inside the count.
    const DrawCounter draws(f.battle());
    // Both records are read afresh on each run, so changes made through SetCaster or SetTarget
    // count, unlike the copies kept in the scene since spawning.
    const ParameterComponent casterNow = f.Get(caster);
    // A Self action receives the same caster record as both caster and target.
    const ParameterComponent aimedAt = action.target == SkillActionTargetType::Self ? casterNow : f.Get(target);
    SkillActions(f.system).ProcessSkillAction(kTick, casterNow, aimedAt, kSkill, hitNo, targetCount, action);
    return draws.Count();
  }

  // Declared first, so it is built before the subscriptions that need its events and destroyed
  // after them.
  SkillFixture f;
  // The records as they were at spawn. Tests use them for the owner entity and pass them to Get
  // for the current values.
  ParameterComponent caster;
  ParameterComponent target;
  // Entities in the order their shieldAdded events arrived. An empty list shows that no shield was
  // announced.
  std::vector<ecs::Entity> shielded;
  std::vector<ecs::Entity> blown;
  EventSubscription shields;
  EventSubscription blasts;
};

// ---- the three gates ----

struct GateCase {
  std::string name;
  SkillAction type;
  SkillCondition condition;
  // The boundary itself passes for both conditions in use: LessThanHp 100 acts at 100 hp but not
  // at 101, and GreaterThanTargetCount 3 acts with 3 targets but not with 2.
  int conditionValue;
  // Zero means there is no chance gate and no draw. Any other value costs one draw, even 100,
  // which cannot fail.
  int chance;
  int nextDraw;  // what the next percent draw gives
  // Out of a maxHp of 1000, set by the test.
  int targetHp;
  // Counts from 0. On later hits Damage still acts, while StatusEffect and RandomDamage do not.
  int hitNo;
  int targetCount;
  bool acts;
  // All draws of the run: the chance roll plus the rate roll of RandomDamage. An extra or missing
  // draw would shift every later result taken from the same random sequence, so the count is part
  // of the rule.
  int draws;
};

class ActionGates : public ::testing::TestWithParam<GateCase> {};

// A later hit or a failed condition stops the action before its chance is rolled. The two rows
// with chance 50 and a next draw of 0 show this: the roll would have succeeded, yet nothing acts
// and no draw is spent.
TEST_P(ActionGates, DecideWhetherTheActionActsAndWhatItDraws) {
  const GateCase& c = GetParam();
  SkillActionData action = Action(c.type);
  action.condition = c.condition;
  action.conditionValue = c.conditionValue;
  action.chance = c.chance;
  // The action carries a payload for each of the three kinds in the table, so a row needs to
  // choose nothing but the type.
  action.damage.value = 1.0f;
  // Equal rates make the damage independent of the roll, but the roll is still made and counted.
  action.randomDamage = {1.0f, 1.0f, 1.0f};
  action.statusEffects = SharedList<StatusEffectData>({Effect(StatusEffectType::IncAttack)});
  ActionScene scene(action);
  ParameterComponent target = scene.f.Get(scene.target);
  target.hp = c.targetHp;
  // With 900 of 1000 hp the target is far above a rate of 0, so the LessThanHpRate row could not
  // act if that condition were judged here.
  target.maxHp = 1000;
  scene.f.Set(target);
  // Must come after the last setup step and before Run, so that the fixed value goes to the
  // action's first percent draw.
  SetNextPercent(scene.f.battle(), c.nextDraw);

  EXPECT_EQ(scene.Run(action, c.hitNo, c.targetCount), c.draws);

  scene.f.Playback();
  // An effect shows up as an entry in the target's buffer, damage as an entity of its own, so the
  // proof of acting depends on the kind.
  const bool acted = c.type == SkillAction::StatusEffect
                         ? scene.f.world().GetBuffer<StatusEffectData>(scene.target.owner).Length() == 1
                         : scene.f.All<DamageComponent>().size() == 1;
  EXPECT_EQ(acted, c.acts);
}

// A chance of c acts for the draws 0 to c: 51 of the 100 values for 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionGates,
    ::testing::Values(
        GateCase{"DamageRepeatsOnLaterHits", SkillAction::Damage, SkillCondition::None, 0, 0, 0, 500, 2, 1, true, 0},
        GateCase{"EffectsOnlyOnTheFirstHit", SkillAction::StatusEffect, SkillCondition::None, 0, 0, 0, 500, 1, 1, false, 0},
        GateCase{"RandomDamageOnlyOnTheFirstHit", SkillAction::RandomDamage, SkillCondition::None, 0, 0, 0, 500, 1, 1, false, 0},
        GateCase{"RandomDamageOnTheFirstHit", SkillAction::RandomDamage, SkillCondition::None, 0, 0, 0, 500, 0, 1, true, 1},
        GateCase{"LessThanHpAtTheValue", SkillAction::Damage, SkillCondition::LessThanHp, 100, 0, 0, 100, 0, 1, true, 0},
        GateCase{"LessThanHpAboveTheValue", SkillAction::Damage, SkillCondition::LessThanHp, 100, 0, 0, 101, 0, 1, false, 0},
        GateCase{"EnoughTargets", SkillAction::Damage, SkillCondition::GreaterThanTargetCount, 3, 0, 0, 500, 0, 3, true, 0},
        GateCase{"TooFewTargets", SkillAction::Damage, SkillCondition::GreaterThanTargetCount, 3, 0, 0, 500, 0, 2, false, 0},
        GateCase{"HpRateIsTheTargetListsCondition", SkillAction::Damage, SkillCondition::LessThanHpRate, 0, 0, 0, 900, 0, 1, true, 0},
        GateCase{"ChanceMeetsTheDraw", SkillAction::Damage, SkillCondition::None, 0, 50, 50, 500, 0, 1, true, 1},
        GateCase{"ChanceBelowTheDraw", SkillAction::Damage, SkillCondition::None, 0, 50, 51, 500, 0, 1, false, 1},
        GateCase{"NoChanceAlwaysActsUndrawn", SkillAction::Damage, SkillCondition::None, 0, 0, 99, 500, 0, 1, true, 0},
        GateCase{"FullChanceStillDraws", SkillAction::Damage, SkillCondition::None, 0, 100, 99, 500, 0, 1, true, 1},
        GateCase{"ALaterHitDrawsNoChance", SkillAction::StatusEffect, SkillCondition::None, 0, 50, 0, 500, 1, 1, false, 0},
        GateCase{"AFailedConditionDrawsNoChance", SkillAction::Damage, SkillCondition::LessThanHp, 10, 50, 0, 500, 0, 1, false, 0}),
    [](const auto& info) { return info.param.name; });

// ---- what each kind does ----

struct KindCase {
  std::string name;
  // A function, so that each case builds its own action when its test runs.
  std::function<SkillActionData()> action;
  std::function<void(ActionScene&)> prepare;  // before the action; may be empty
  // The value of the next percent draw. It matters to the cases that roll a chance or a summon
  // weight.
  int nextDraw;
  int draws;
  // Receives the scene after Playback, so both direct writes and deferred items are visible.
  std::function<void(ActionScene&)> check;  // after the deferred commands were played back
};

class ActionKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ActionKinds, ActAsTheirRuleSaysWithTheirDraws) {
  const KindCase& c = GetParam();
  const SkillActionData action = c.action();
  // HighestHp differs from the default sort, which lets the dash case prove that the sort came
  // from the skill.
  ActionScene scene(action, TargetSort::HighestHp);
  // Runs before Run reads the records, so the action sees the prepared state.
  if (c.prepare) c.prepare(scene);
  SetNextPercent(scene.f.battle(), c.nextDraw);

  EXPECT_EQ(scene.Run(action), c.draws);

  scene.f.Playback();
  c.check(scene);
}

// The rate multiplies the caster's attack, which is 100 in these scenes: 1.5 gives 150 damage.
SkillActionData DamageAction(float rate) {
  SkillActionData action = Action(SkillAction::Damage);
  action.damage.value = rate;
  return action;
}

SkillActionData RandomDamageAction() {
  SkillActionData action = Action(SkillAction::RandomDamage);
  // Lower rate, upper rate and nexus rate. With 100 attack a hero takes 100 to 200 for one draw, a
  // nexus takes 300 without a draw, and a unit of type None takes 100, also without a draw.
  action.randomDamage = {1.0f, 2.0f, 3.0f};
  return action;
}

SkillActionData HealAction() {
  SkillActionData action = Action(SkillAction::Heal);
  // A fixed amount and a share. Both reach the HealComponent unchanged, so working out the healed
  // hp is left to whatever consumes the item.
  action.heal = {30, 0.2f};
  return action;
}

// The distance is cut to a whole number and follows the caster's orgDirection: 250.9 moves a
// target from 100 to 350, and 250 with the direction at -1 moves it to -150. Aimed at Self the
// sign flips, so 80 takes the caster from 0 to -80.
SkillActionData ShoveAction(SkillActionTargetType target, float value) {
  SkillActionData action = Action(SkillAction::Shove);
  action.target = target;
  action.value = value;
  return action;
}

// The shield goes to the caster, as a minimum and not as an addition: 0 becomes 5, while 7 stays 7
// and raises no event.
SkillActionData InstantKillAction(int shield) {
  SkillActionData action = Action(SkillAction::InstantKill);
  action.instantKill.shield = shield;
  return action;
}

// The value is cut to whole and overwrites the target's shield, even downwards: 2.9 turns a shield
// of 10 into 2. A target with 0 hp receives it too.
SkillActionData ShieldAction(float value) {
  SkillActionData action = Action(SkillAction::GetShield);
  action.value = value;
  return action;
}

// Each effect rolls its own chance, separately from the chance of the action.
SkillActionData EffectsAction(std::vector<StatusEffectData> effects) {
  SkillActionData action = Action(SkillAction::StatusEffect);
  action.statusEffects = SharedList<StatusEffectData>(std::move(effects));
  return action;
}

// Each pair in types is a card type and its weight, and one percent draw walks the running sum.
// With {201, 60} and {202, 40} a draw of 60 still picks 201 and 61 picks 202. If the weights add
// up to less than the draw, such as 50 against 70, nothing is summoned though the draw is spent.
SkillActionData SummonAction(std::vector<Tuple> types, bool spawnAtCurrent = true) {
  SkillActionData action = Action(SkillAction::Summon);
  action.target = SkillActionTargetType::Self;
  action.summon.count = 2;
  action.summon.types = SharedList<Tuple>(std::move(types));
  // The three ratios differ from one another, so a mix-up between them in the spawner would fail
  // the case.
  action.summon.atkRatio = 0.5f;
  action.summon.hpRatio = 0.75f;
  action.summon.scaleRatio = 0.8f;
  action.summon.useSkill = true;
  action.summon.spawnAtCurrent = spawnAtCurrent;
  return action;
}

// A dist of 500 counts as 5 world units, so 0.5 s gives a speed of 10 and a life of 5 ticks. A
// time of 0 starts no dash.
SkillActionData MoveAction(float time) {
  SkillActionData action = Action(SkillAction::Move);
  action.target = SkillActionTargetType::Self;
  action.move.dist = 500;
  action.move.time = time;
  action.move.hitInterval = 0.2f;
  action.move.damage = 0.5f;
  return action;
}

SkillActionData SelfDestructAction(int shoveDist) {
  SkillActionData action = Action(SkillAction::SelfDestruct);
  action.target = SkillActionTargetType::Self;
  // Filled by position: reach, lower and upper damage rate, push distance, maxTarget. Reordering
  // the fields of the struct would silently change these tests.
  action.selfDestruct = {200, 1.0f, 2.0f, shoveDist, 1};
  return action;
}

// Reads the current record, changes the copy and writes the whole of it back, so fields the
// callback leaves alone keep their present values.
void SetTarget(ActionScene& scene, const std::function<void(ParameterComponent&)>& change) {
  ParameterComponent target = scene.f.Get(scene.target);
  change(target);
  scene.f.Set(target);
}

void SetCaster(ActionScene& scene, const std::function<void(ParameterComponent&)>& change) {
  ParameterComponent caster = scene.f.Get(scene.caster);
  change(caster);
  scene.f.Set(caster);
}

// Looks at item entities alone. Cases about buffers, shields or positions must check those
// themselves.
void ExpectNoItems(ActionScene& scene) {
  EXPECT_TRUE(scene.f.All<DamageComponent>().empty());
  EXPECT_TRUE(scene.f.All<HealComponent>().empty());
  EXPECT_TRUE(scene.f.All<SpawnerComponent>().empty());
}

// Call it after Playback. The ASSERT leaves just this helper, so a caller carries on with its own
// checks after a failure here.
void ExpectOneDamage(ActionScene& scene, DamageType type, int dmg, int skill) {
  const std::vector<DamageComponent> items = scene.f.All<DamageComponent>();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].type, type);
  EXPECT_EQ(items[0].attacker, scene.caster.owner);
  EXPECT_EQ(items[0].target, scene.target.owner);
  EXPECT_EQ(items[0].dmg, dmg);
  EXPECT_EQ(items[0].skill, skill);
  EXPECT_EQ(items[0].tick, kTick + 1);
}

// Returns -1 unless there is exactly one item, so a missing or doubled hit fails the comparison
// instead of indexing an empty vector.
int DamageOf(ActionScene& scene) {
  const std::vector<DamageComponent> items = scene.f.All<DamageComponent>();
  return items.size() == 1 ? items[0].dmg : -1;
}

// The static table is built on the first call, and later calls return the same vector.
const std::vector<KindCase>& KindCases() {
  static const std::vector<KindCase> cases = {
      {"Damage", [] { return DamageAction(1.5f); }, nullptr, 0, 0,
       [](ActionScene& s) { ExpectOneDamage(s, DamageType::Melee, 150, kSkill); }},
      {"DamageOnTheDead", [] { return DamageAction(1.5f); }, [](ActionScene& s) { SetTarget(s, [](auto& t) { t.hp = 0; }); },
       0, 0, ExpectNoItems},
      {"RandomDamageOnAHeroDrawsItsRate", RandomDamageAction, nullptr, 0, 1,
       [](ActionScene& s) {
         // The bounds are the rates 1 and 2 times 100 attack. The exact rate is left open, as the
         // case fixes no value for it.
         EXPECT_GE(DamageOf(s), 100);
         EXPECT_LE(DamageOf(s), 200);
       }},
      {"RandomDamageOnANexusTakesTheNexusRate", RandomDamageAction,
       [](ActionScene& s) { SetTarget(s, [](auto& t) { t.unitType = UnitType::Nexus; }); }, 0, 0,
       [](ActionScene& s) { ExpectOneDamage(s, DamageType::Melee, 300, kSkill); }},
      {"RandomDamageOnAnUntypedUnitAtTheBareRate", RandomDamageAction,
       [](ActionScene& s) { SetTarget(s, [](auto& t) { t.unitType = UnitType::None; }); }, 0, 0,
       [](ActionScene& s) { EXPECT_EQ(DamageOf(s), 100); }},
      {"RandomDamageOnTheDeadDrawsNothing", RandomDamageAction,
       [](ActionScene& s) { SetTarget(s, [](auto& t) { t.hp = 0; }); }, 0, 0, ExpectNoItems},
      {"Heal", HealAction, nullptr, 0, 0,
       [](ActionScene& s) {
         const std::vector<HealComponent> items = s.f.All<HealComponent>();
         ASSERT_EQ(items.size(), 1u);
         EXPECT_EQ(items[0].healer, s.caster.owner);
         EXPECT_EQ(items[0].target, s.target.owner);
         EXPECT_EQ(items[0].amt, 30);
         EXPECT_FLOAT_EQ(items[0].percent, 0.2f);
         EXPECT_EQ(items[0].tick, kTick + 1);
       }},
      {"HealOnTheDead", HealAction, [](ActionScene& s) { SetTarget(s, [](auto& t) { t.hp = 0; }); }, 0, 0, ExpectNoItems},
      {"ShovePushesTheTargetTheWayTheCasterFaces", [] { return ShoveAction(SkillActionTargetType::Target, 250.9f); },
       nullptr, 0, 0, [](ActionScene& s) { EXPECT_EQ(s.f.Get(s.target).position.x, 350); }},
      {"ShoveFollowsAFacingTurnedRound", [] { return ShoveAction(SkillActionTargetType::Target, 250.0f); },
       [](ActionScene& s) { SetCaster(s, [](auto& c) { c.orgDirection = -1.0f; }); }, 0, 0,
       [](ActionScene& s) { EXPECT_EQ(s.f.Get(s.target).position.x, -150); }},
      {"ShoveOfSelfMakesTheCasterRecoil", [] { return ShoveAction(SkillActionTargetType::Self, 80.0f); }, nullptr, 0, 0,
       [](ActionScene& s) {
         EXPECT_EQ(s.f.Get(s.caster).position.x, -80);
         EXPECT_EQ(s.f.Get(s.target).position.x, 100);
       }},
      {"ShoveNeverMovesANexus", [] { return ShoveAction(SkillActionTargetType::Target, 80.0f); },
       [](ActionScene& s) { SetTarget(s, [](auto& t) { t.unitType = UnitType::Nexus; }); }, 0, 0,
       [](ActionScene& s) { EXPECT_EQ(s.f.Get(s.target).position.x, 100); }},
      {"InstantKill", [] { return InstantKillAction(5); }, [](ActionScene& s) { SetTarget(s, [](auto& t) { t.hp = 60; }); },
       0, 0,
       [](ActionScene& s) {
         // The damage equals the hp the target has left, 60 here, and does not depend on the
         // caster's attack.
         ExpectOneDamage(s, DamageType::Ranged, 60, kSkill);
         EXPECT_TRUE(s.f.world().Has<InstantKillTag>(s.target.owner));
         EXPECT_EQ(s.f.Get(s.caster).shield, 5);
         EXPECT_EQ(s.shielded, std::vector<ecs::Entity>{s.caster.owner});
       }},
      {"InstantKillKeepsALargerShield", [] { return InstantKillAction(5); },
       [](ActionScene& s) { SetCaster(s, [](auto& c) { c.shield = 7; }); }, 0, 0,
       [](ActionScene& s) {
         // The kill goes ahead for the full 100 hp even though the caster gains no shield from it.
         EXPECT_EQ(DamageOf(s), 100);
         EXPECT_EQ(s.f.Get(s.caster).shield, 7);
         EXPECT_TRUE(s.shielded.empty());
       }},
      {"InstantKillSparesANexus", [] { return InstantKillAction(5); },
       [](ActionScene& s) { SetTarget(s, [](auto& t) { t.unitType = UnitType::Nexus; }); }, 0, 0,
       [](ActionScene& s) {
         ExpectNoItems(s);
         EXPECT_FALSE(s.f.world().Has<InstantKillTag>(s.target.owner));
         // A spared nexus also means no shield for the caster, so the reward depends on the kill.
         EXPECT_EQ(s.f.Get(s.caster).shield, 0);
         EXPECT_TRUE(s.shielded.empty());
       }},
      {"GetShieldReplacesTheShieldCutToWhole", [] { return ShieldAction(2.9f); },
       [](ActionScene& s) { SetTarget(s, [](auto& t) { t.shield = 10; t.hp = 0; }); }, 0, 0,
       [](ActionScene& s) {
         EXPECT_EQ(s.f.Get(s.target).shield, 2);
         EXPECT_EQ(s.shielded, std::vector<ecs::Entity>{s.target.owner});
       }},
      {"EffectsDrawOnlyForTheirOwnChance",
       [] { return EffectsAction({Effect(StatusEffectType::Stun), Effect(StatusEffectType::IncAttack, 100)}); }, nullptr,
       0, 1,
       [](ActionScene& s) {
         const auto effects = s.f.world().GetBuffer<StatusEffectData>(s.target.owner);
         // The first effect has no chance and is applied undrawn. The second has 100 and accounts
         // for the single draw.
         ASSERT_EQ(effects.Length(), 2);
         EXPECT_EQ(effects[0].type, StatusEffectType::Stun);
         EXPECT_EQ(effects[1].type, StatusEffectType::IncAttack);
         EXPECT_EQ(effects[1].tick, 10) << "1 s of life";
       }},
      {"AnEffectMissingItsChance", [] { return EffectsAction({Effect(StatusEffectType::Stun, 40)}); }, nullptr, 41, 1,
       [](ActionScene& s) { EXPECT_EQ(s.f.world().GetBuffer<StatusEffectData>(s.target.owner).Length(), 0); }},
      {"EffectsStackOnEachOther",
       [] { return EffectsAction({Effect(StatusEffectType::IncAttack), Effect(StatusEffectType::IncAttack)}); }, nullptr,
       0, 0, [](ActionScene& s) { EXPECT_EQ(s.f.world().GetBuffer<StatusEffectData>(s.target.owner).Length(), 2); }},
      {"SummonDrawsTheCardTypeByWeight", [] { return SummonAction({{201, 60}, {202, 40}}); },
       [](ActionScene& s) {
         // Values chosen to stand out, so the checks can tell fields copied from the caster from
         // defaults.
         SetCaster(s, [](auto& c) {
           c.id = 7;
           c.number = 2;
           c.level = 3;
           c.playerNo = 1;
           c.position = Int3(150, 20, 0);
         });
       },
       61, 1,
       [](ActionScene& s) {
         const std::vector<SpawnerComponent> spawners = s.f.All<SpawnerComponent>();
         // Both summons come from one spawner with a count of 2, not from two spawners.
         ASSERT_EQ(spawners.size(), 1u);
         const SpawnerComponent& sp = spawners[0];
         EXPECT_EQ(sp.master, s.caster.owner);
         EXPECT_EQ(sp.tick, kTick + 1);
         EXPECT_EQ(sp.playerNo, 1);
         EXPECT_EQ(sp.id, 7) << "the summons share the summoner's id";
         EXPECT_EQ(sp.cardType, 202);
         EXPECT_EQ(sp.level, 3);
         EXPECT_EQ(sp.count, 2);
         EXPECT_EQ(sp.number, 3);
         EXPECT_TRUE(sp.summoned);
         EXPECT_FLOAT_EQ(sp.atkRatio, 0.5f);
         EXPECT_FLOAT_EQ(sp.hpRatio, 0.75f);
         EXPECT_FLOAT_EQ(sp.scaleRatio, 0.8f);
         EXPECT_TRUE(sp.useSkill);
         // spawnAtCurrent hands over the caster's position. Without it the flag stays false and
         // customPos stays zero.
         EXPECT_TRUE(sp.useCustomPos);
         EXPECT_EQ(sp.customPos, Int3(150, 20, 0));
         EXPECT_EQ(sp.fixedHp, 0);
         EXPECT_FALSE(sp.isBoss);
         EXPECT_FALSE(sp.isMinion);
       }},
      {"SummonAtTheFirstWeight", [] { return SummonAction({{201, 60}, {202, 40}}, false); }, nullptr, 60, 1,
       [](ActionScene& s) {
         const std::vector<SpawnerComponent> spawners = s.f.All<SpawnerComponent>();
         ASSERT_EQ(spawners.size(), 1u);
         EXPECT_EQ(spawners[0].cardType, 201);
         EXPECT_FALSE(spawners[0].useCustomPos);
         EXPECT_EQ(spawners[0].customPos, Int3::zero);
       }},
      {"ASummonedUnitSummonsNothingUndrawn", [] { return SummonAction({{201, 100}}); },
       [](ActionScene& s) { SetCaster(s, [](auto& c) { c.summoned = true; }); }, 0, 0, ExpectNoItems},
      {"WeightsShortOfTheDrawSummonNothingButDraw", [] { return SummonAction({{201, 30}, {202, 20}}); }, nullptr, 70, 1,
       ExpectNoItems},
      {"MoveStartsADash", [] { return MoveAction(0.5f); },
       [](ActionScene& s) {
         // Stands for a target already hit by an earlier dash. A new dash must clear this list.
         s.f.world().GetBuffer<SkillMoveDamageTargetData>(s.caster.owner).Add({s.target.owner});
       },
       0, 0,
       [](ActionScene& s) {
         const auto dashes = s.f.world().GetBuffer<SkillMoveBufferData>(s.caster.owner);
         ASSERT_EQ(dashes.Length(), 1);
         EXPECT_FLOAT_EQ(dashes[0].speed, 10.0f) << "5 world units in 0.5 s";
         EXPECT_EQ(dashes[0].elapsed, 0);
         EXPECT_EQ(dashes[0].keepTick, 5);
         EXPECT_EQ(dashes[0].targetSort, TargetSort::HighestHp) << "the skill's";
         EXPECT_EQ(dashes[0].targetingFilter, TargetingFilter::Ground | TargetingFilter::Air) << "the caster's";
         EXPECT_EQ(dashes[0].param, MoveAction(0.5f).move);
         EXPECT_EQ(s.f.world().GetBuffer<SkillMoveDamageTargetData>(s.caster.owner).Length(), 0);
       }},
      {"MoveWhileDashingKeepsTheDash", [] { return MoveAction(0.5f); },
       [](ActionScene& s) {
         // A dash in mid-course, 3 of 8 ticks in. If the new move replaced or restarted it,
         // elapsed would no longer be 3.
         SkillMoveBufferData running;
         running.elapsed = 3;
         running.keepTick = 8;
         s.f.world().GetBuffer<SkillMoveBufferData>(s.caster.owner).Add(running);
       },
       0, 0,
       [](ActionScene& s) {
         const auto dashes = s.f.world().GetBuffer<SkillMoveBufferData>(s.caster.owner);
         ASSERT_EQ(dashes.Length(), 1);
         EXPECT_EQ(dashes[0].elapsed, 3);
       }},
      {"MoveWithoutTimeGoesNowhere", [] { return MoveAction(0.0f); }, nullptr, 0, 0,
       [](ActionScene& s) { EXPECT_EQ(s.f.world().GetBuffer<SkillMoveBufferData>(s.caster.owner).Length(), 0); }},
      {"NoneDoesNothing", [] { return Action(SkillAction::None); }, nullptr, 0, 0, ExpectNoItems},
      {"AoeDoesNothing", [] { return Action(SkillAction::Aoe); }, nullptr, 0, 0, ExpectNoItems},
      {"UnknownKindDoesNothing", [] { return Action(static_cast<SkillAction>(42)); }, nullptr, 0, 0, ExpectNoItems},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ActionKinds, ::testing::ValuesIn(KindCases()),
                         [](const auto& info) { return info.param.name; });

// The record goes back to the copy the action saw when the tick ends, whatever happened meanwhile.
TEST(InstantKill, PutsTheTargetsRecordBackWhenTheTickEnds) {
  ActionScene scene(InstantKillAction(0));
  // Taken before the run, with hp still at 100. The kill itself travels in the damage item, not in
  // this record.
  const ParameterComponent seen = scene.f.Get(scene.target);

  scene.Run(InstantKillAction(0));
  // Changes made between the action and the end of the tick, which the restored record overwrites.
  SetTarget(scene, [](auto& t) {
    t.hp = 3;
    t.position.x = 999;
  });
  scene.f.Playback();

  // Compares the whole record, so both the hp of 3 and the x of 999 must be gone.
  EXPECT_EQ(scene.f.Get(scene.target), seen);
}

// A push writes the whole record of the pushed unit from the hit's copy: a change made to it since
// the hit began is lost, on every client alike.
TEST(ShoveAction, WritesThePushedUnitAsTheHitSawIt) {
  const SkillActionData shove = ShoveAction(SkillActionTargetType::Target, 50.0f);
  ActionScene scene(shove);
  const ParameterComponent seen = scene.f.Get(scene.target);
  SetTarget(scene, [](auto& t) { t.hp = 1; });

  // Calls ProcessSkillAction directly because Run would read the target again and pass the changed
  // hp.
  SkillActions(scene.f.system).ProcessSkillAction(kTick, scene.f.Get(scene.caster), seen, kSkill, 0, 1, shove);

  // Back to 100 from 1, although no Playback has run: a shove writes the record immediately.
  EXPECT_EQ(scene.f.Get(scene.target).hp, 100);
  EXPECT_EQ(scene.f.Get(scene.target).position.x, 150);
}

struct BlastCase {
  std::string name;
  // Zero means no push.
  int shoveDist;
  std::vector<int> enemyXs;
  // Serves three expectations: the enemies hit, the damage items made and the draws spent.
  int damaged;
  // In the order of enemyXs. The push follows the caster's facing and not the line from the blast,
  // so with 60 an enemy at 120 goes to 180 and one at -150 goes to -90, nearer to the caster.
  std::vector<int> enemyXsAfter;
};

class SelfDestruct : public ::testing::TestWithParam<BlastCase> {};

// The reach includes its edge: an enemy at 200 is hit and one at 201 is not.
TEST_P(SelfDestruct, KillsTheCasterAndHitsEveryEnemyInRange) {
  const BlastCase& c = GetParam();
  const SkillActionData action = SelfDestructAction(c.shoveDist);
  ActionScene scene(action);
  // The scene's own target stands out of range; a friend stands close.
  SetTarget(scene, [](auto& t) { t.position.x = 450; });
  // At 50 this friend is well within reach, so hitting it would raise both the draw count and the
  // number of items.
  scene.f.Spawn(scene.f.Unit(TeamType::Red, 50));
  std::vector<ParameterComponent> enemies;
  for (int x : c.enemyXs) enemies.push_back(scene.f.Spawn(scene.f.Unit(TeamType::Blue, x)));

  EXPECT_EQ(scene.Run(action), c.damaged) << "one rate drawn per enemy";

  // The caster's death, its tag, the event and the pushes are all checked before Playback, which
  // shows that they are not deferred.
  EXPECT_EQ(scene.f.Get(scene.caster).hp, 0);
  EXPECT_TRUE(scene.f.world().Has<DeadTag>(scene.caster.owner));
  EXPECT_EQ(scene.blown, std::vector<ecs::Entity>{scene.caster.owner});
  for (std::size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(scene.f.Get(enemies[i]).position.x, c.enemyXsAfter[i]);
  // The damage items are deferred and need this call before they can be counted.
  scene.f.Playback();
  const std::vector<DamageComponent> items = scene.f.All<DamageComponent>();
  ASSERT_EQ(static_cast<int>(items.size()), c.damaged);
  for (const DamageComponent& item : items) {
    EXPECT_EQ(item.type, DamageType::Ranged);
    EXPECT_EQ(item.attacker, scene.caster.owner);
    EXPECT_EQ(item.skill, 0) << "blasts carry no skill";
    // Rates from 1 to 2 on 100 attack, rolled separately for each enemy.
    EXPECT_GE(item.dmg, 100);
    EXPECT_LE(item.dmg, 200);
  }
}

// The caster stands at 0 with reach 200; maxTarget (1) is read by no rule.
INSTANTIATE_TEST_SUITE_P(Cases, SelfDestruct,
                         ::testing::Values(BlastCase{"NoEnemyInRange", 0, {}, 0, {}},
                                           BlastCase{"EveryEnemyInRange", 0, {100, 200, 201}, 2, {100, 200, 201}},
                                           BlastCase{"PushedAway", 60, {-150, 120}, 2, {-90, 180}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
