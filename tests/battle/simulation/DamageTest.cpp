/*
 * Checks how damage and healing are worked out and applied, by building a small battle, giving
 * units effects and running a single stage on it. The formula tests call the calculation directly
 * and compare one number. The other tests schedule a damage or heal item, run the stage that
 * consumes it and read the outcome from the unit's record, the fixture's event log and the random
 * generator's state. The number of draws counts as part of the result, because an extra or a lost
 * draw would shift the random results after it. Most stage tests run with the mirrored flag off
 * and on and expect the same numbers from both.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CombatFixture.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/ReviveComponent.h"
#include "battle/simulation/components/SkillBufferData.h"
#include "battle/simulation/rules/DamageRules.h"

namespace {

using namespace combat_test;

// A generator state whose next NextInt(0, 100) is `draw`.
std::uint32_t StateDrawing(int draw) {
  // The division rounds down, which would leave the state just under the boundary of the wanted
  // draw; adding 1 lifts it over. For 30 the quotient is 1288490188, which scales to 29.99999998
  // and would draw 29, while 1288490189 draws 30. It also keeps the state for draw 0 from being
  // zero.
  return static_cast<std::uint32_t>((std::uint64_t(static_cast<unsigned>(draw)) << 32) / 100 + 1);
}

// ---- the damage formula ----

struct FormulaCase {
  const char* name;
  float rate;
  std::vector<StatusEffectData> attackerEffects;
  std::vector<StatusEffectData> targetEffects;
  int expected;
  // The fields from here on have defaults, so a case lists them only when it departs from them.
  // They are filled by position, so a case that sets a later one must spell out those before it.
  int attack = 100;
  bool nexus = false;
  int targetMaxHp = 1000;
};

// The share applies to the target's maximum hit points and the cap is a multiple of the attacker's
// attack. The two travel in separate values of one effect, which is why the plain helper is not
// enough.
StatusEffectData PerEnemyHp(float share, float cap) {
  StatusEffectData effect = Effect(StatusEffectType::AddDamagePerEnemyHP, share);
  effect.value2 = cap;
  return effect;
}

class DamageFormula : public ::testing::TestWithParam<FormulaCase> {};

// Both units are placed before they get effects, since effects are given to entities. The records
// are then looked up again for the calculation, because red and blue are only the local copies
// used for placing.
TEST_P(DamageFormula, ModifiersWithinTheirBoundsThenTheBonuses) {
  const FormulaCase& c = GetParam();
  CombatWorld world;
  ParameterComponent red = world.Hero(TeamType::Red, 0);
  red.attack = c.attack;
  const Entity attacker = world.Place(red);
  ParameterComponent blue = c.nexus ? world.Nexus(TeamType::Blue, 100) : world.Hero(TeamType::Blue, 100);
  // Overrides the maximum for a nexus too, so that the share cases differ from each other only in
  // what they name.
  blue.maxHp = c.targetMaxHp;
  const Entity target = world.Place(blue);
  for (const StatusEffectData& effect : c.attackerEffects) world.Give(attacker, effect, true);
  for (const StatusEffectData& effect : c.targetEffects) world.Give(target, effect, true);
  const ecs::World& entities = world.World();
  EXPECT_EQ(DamageRules(world.System())
                .CalcDamage(entities.Get<ParameterComponent>(attacker), entities.Get<ParameterComponent>(target), c.rate),
            c.expected);
}

using T = StatusEffectType;
// The capped cases show the bounds in force: attack up of 3.0 gives 200, so it counts as 1.0, and
// defence of 0.9 leaves 30 of 150, so it counts as 0.8. Up and down are summed before they apply:
// 1 + 0.5 - 0.2 gives 130. A share of 0.1 adds 100 of 1000 hit points to the 50 from the rate;
// with 3000 the total would be 350 but stops at 200, twice the attack.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageFormula,
    ::testing::Values(
        FormulaCase{"rate", 1.5f, {}, {}, 150},
        FormulaCase{"no rate is the bare attack", 0.0f, {}, {}, 100},
        FormulaCase{"a negative rate too", -1.0f, {}, {}, 100},
        FormulaCase{"halves round to even down", 0.5f, {}, {}, 2, 5},
        FormulaCase{"halves round to even up", 0.5f, {}, {}, 4, 7},
        FormulaCase{"attack up", 1.0f, {Effect(T::IncAttack, 0.25f)}, {}, 125},
        FormulaCase{"attack up and down add up", 1.0f, {Effect(T::IncAttack, 0.5f), Effect(T::DecAttack, 0.2f)}, {},
                    130},
        FormulaCase{"attack up capped", 1.0f, {Effect(T::IncAttack, 3.0f)}, {}, 200},
        FormulaCase{"attack gone", 1.5f, {Effect(T::DecAttack, 1.0f)}, {}, 0},
        FormulaCase{"attack down capped", 1.5f, {Effect(T::DecAttack, 1.5f)}, {}, 0},
        FormulaCase{"defence", 1.5f, {}, {Effect(T::IncDefense, 0.2f)}, 120},
        FormulaCase{"defence capped", 1.5f, {}, {Effect(T::IncDefense, 0.9f)}, 30},
        FormulaCase{"defence down", 1.5f, {}, {Effect(T::DecDefense, 0.5f)}, 225},
        FormulaCase{"bonus on a nexus", 1.0f, {Effect(T::AddDamageToNexus, 0.3f)}, {}, 130, 100, true},
        FormulaCase{"no nexus bonus on a hero", 1.0f, {Effect(T::AddDamageToNexus, 0.3f)}, {}, 100},
        FormulaCase{"bonus on a hero", 1.0f, {Effect(T::AddDamageToHero, 0.5f)}, {}, 150},
        FormulaCase{"no hero bonus on a nexus", 1.0f, {Effect(T::AddDamageToHero, 0.5f)}, {}, 100, 100, true},
        FormulaCase{"share of the victims hit points", 0.5f, {PerEnemyHp(0.1f, 2.0f)}, {}, 150},
        FormulaCase{"share capped by the attack", 0.5f, {PerEnemyHp(0.1f, 2.0f)}, {}, 200, 100, false, 3000},
        FormulaCase{"no share on a nexus", 0.5f, {PerEnemyHp(0.1f, 2.0f)}, {}, 50, 100, true}),
    [](const auto& info) { return CaseName(info.param.name); });

// With the bounds used in the cases above, the attack can fall to exactly 0, which stays 0, but
// not below. The bounds are widened here to reach negative values, which become 1 at two separate
// points: after the attack modifiers and after the defence.
TEST(DamageFormulaBounds, AnAttackDrivenBelowZeroBecomesOne) {
  auto balance = CombatBalance();
  // This bound is the negative limit of the summed attack modifier, so -2 lets a decrease of 1.5
  // through in full.
  balance->common.maxDecAttack = -2.0f;
  balance->common.maxIncDefense = 2.0f;
  CombatWorld world(false, balance);
  const Entity attacker = world.Place(world.Hero(TeamType::Red, 0));
  const Entity target = world.Place(world.Hero(TeamType::Blue, 100));
  DamageRules rules(world.System());
  auto damage = [&] {
    return rules.CalcDamage(world.World().Get<ParameterComponent>(attacker),
                            world.World().Get<ParameterComponent>(target), 1.0f);
  };
  world.Give(attacker, Effect(StatusEffectType::DecAttack, 1.5f));
  EXPECT_EQ(damage(), 1);  // -50 becomes 1
  // The attack effect is still in place, so the defence works on the 1 that the first step left.
  world.Give(target, Effect(StatusEffectType::IncDefense, 1.5f));
  EXPECT_EQ(damage(), 1);  // 1 - round(1.5) = -1 becomes 1 again
}

// ---- the damage stage ----

class DamageStage : public MirroredScenario {
 protected:
  // The units stand 500 apart and are kept still, so the items a test schedules are the only
  // source of damage even when it lets whole ticks pass.
  DamageStage() {
    attacker = world.Place(Still(world.Hero(TeamType::Red, 0, 1)));
    target = world.Place(Still(world.Hero(TeamType::Blue, 500, 2)));
  }
  // Takes the record by value and returns the changed copy, so it has to be applied before the
  // unit is placed.
  static ParameterComponent Still(ParameterComponent unit) {
    unit.notMoving = true;
    unit.targetingFilter = TargetingFilter::None;
    return unit;
  }
  // Stamps the item with the current tick, because the stage leaves items of an earlier tick
  // alone. A null sender stands for the fixture's attacker, as a default argument cannot name a
  // member of the object.
  void Item(Entity on, int dmg, DamageType type = DamageType::Melee, Entity from = Entity::Null) {
    world.Schedule(DamageComponent{type, from.IsNull() ? attacker : from, on, dmg, 0, world.Tick()});
  }
  void Land() {
    world.RunStage([](BattleSystem& system, int tick) { system.UpdateDamage(tick); });
  }
  // Changes a unit that is already placed: the record is a copy, so the change counts only once it
  // is written back.
  void Edit(Entity unit, const std::function<void(ParameterComponent&)>& change) {
    ParameterComponent record = world.Get(unit);
    change(record);
    world.Set(record);
  }
  // Counts how many steps the generator took since the given state, which the caller must save
  // before the stage runs.
  int Draws(std::uint32_t before) { return DrawsBetween(before, world.GetBattle().RandomState()); }

  Entity attacker;
  Entity target;
};

// A shield of 30 absorbs the whole hit of 50: the 20 beyond it are not passed on to the hit
// points. The event still reports 50, and the next hit finds no shield and costs the full amount.
TEST_P(DamageStage, AShieldTakesWholeHitsUntilItIsUsedUp) {
  Edit(target, [](ParameterComponent& unit) { unit.shield = 30; });
  Item(target, 50);
  Land();
  EXPECT_EQ(world.Get(target).shield, 0);
  EXPECT_EQ(world.Hp(target), 1000);
  ASSERT_EQ(world.log.damaged.size(), 1u);
  EXPECT_EQ(world.log.damaged[0].amt, 50);
  Item(target, 50);
  Land();
  EXPECT_EQ(world.Hp(target), 950);
}

// The defence is a percentage of the item's damage. That share is rounded first, halves to even,
// and then subtracted, so rounding the remainder instead would give other results: 25% of 50 is
// 12.5, cut to 12, leaving 38.
struct DefenceCase {
  int defense;
  int dmg;
  int taken;
};

class Defence : public ::testing::TestWithParam<std::tuple<DefenceCase, bool>> {};

TEST_P(Defence, TakesItsRoundedShareOffWhenTheItemLands) {
  const auto& [c, mirrored] = GetParam();
  CombatWorld world(mirrored);
  const Entity attacker = world.Place(world.Hero(TeamType::Red, 0));
  ParameterComponent blue = world.Hero(TeamType::Blue, 500);
  blue.defense = c.defense;
  const Entity target = world.Place(blue);
  world.Schedule(DamageComponent{DamageType::Melee, attacker, target, c.dmg, 0, 0});
  world.RunStage([](BattleSystem& system, int tick) { system.UpdateDamage(tick); });
  // An event is expected even where the defence takes everything. At 150% the share is 75 of 50,
  // and the result stops at 0 rather than healing the target.
  ASSERT_EQ(world.log.damaged.size(), 1u);
  EXPECT_EQ(world.log.damaged[0].amt, c.taken);
  EXPECT_EQ(world.Hp(target), 1000 - c.taken);
}

INSTANTIATE_TEST_SUITE_P(Cases, Defence,
                         ::testing::Combine(::testing::Values(DefenceCase{0, 50, 50},
                                                              DefenceCase{25, 50, 38},  // 12.5 rounds to 12
                                                              DefenceCase{10, 25, 23},  // 2.5 rounds to 2
                                                              DefenceCase{30, 25, 17},  // 7.5 rounds to 8
                                                              DefenceCase{100, 50, 0},
                                                              DefenceCase{150, 50, 0}),
                                            ::testing::Bool()));

// Three hits of 600 on 1000 hit points: the first leaves 400, the second kills, and the third
// finds a dead target and raises no event. The killing event reports the full 600, not the 400
// that were left. The dropped item must leave the group as well.
TEST_P(DamageStage, AKillingBlowTagsAHeroDeadAtOnceAndLaterItemsForItAreDropped) {
  Item(target, 600);
  Item(target, 600);
  Item(target, 600);
  Land();
  ASSERT_EQ(world.log.damaged.size(), 2u);
  EXPECT_EQ(world.log.damaged[0].hp, 400);
  EXPECT_EQ(world.log.damaged[1].amt, 600);
  EXPECT_EQ(world.log.damaged[1].hp, 0);
  EXPECT_TRUE(world.Dead(target));
  EXPECT_TRUE(world.System().DamageGroup().IsEmpty());
}

// The battle keeps a hit point figure for each team besides the nexus's own record, and both must
// agree after a hit. The nexus drops from 5000 to 3800, then to 0 without going negative.
TEST_P(DamageStage, ANexusFallsWithoutTheDeadTagAndItsHitPointFeedFollows) {
  const Entity nexus = world.Place(world.Nexus(TeamType::Blue, 900));
  Item(nexus, 1200);
  Land();
  EXPECT_EQ(world.GetBattle().GetHp(TeamType::Blue), 3800);
  Item(nexus, 9000);
  Land();
  EXPECT_EQ(world.Hp(nexus), 0);
  EXPECT_EQ(world.GetBattle().GetHp(TeamType::Blue), 0);
  EXPECT_FALSE(world.Dead(nexus));
}

TEST_P(DamageStage, AnInvincibleTargetIsImmuneAndNothingIsDrawn) {
  // The evade chance is there as a probe: it would cost one draw if the stage reached the evade
  // test, so zero draws shows that invincibility is checked first.
  world.Give(target, Effect(StatusEffectType::IncEvade, 50.0f));
  world.Give(target, Effect(StatusEffectType::Invincible));
  Item(target, 100);
  const std::uint32_t before = world.GetBattle().RandomState();
  Land();
  EXPECT_EQ(Draws(before), 0);
  EXPECT_EQ(world.log.immuned, std::vector<Entity>{target});
  EXPECT_TRUE(world.log.damaged.empty());
  EXPECT_EQ(world.Hp(target), 1000);
}

// Two items are dropped for different reasons: the sender of one no longer exists when it lands,
// and the target of the other has no hit points. Both must be removed from the group, or they
// would stay behind for good.
TEST_P(DamageStage, ItemsOfAGoneAttackerOrForADeadTargetAreDroppedWithoutEvent) {
  const Entity gone = world.Place(world.Hero(TeamType::Red, 100, 3));
  Item(target, 100, DamageType::Melee, gone);
  world.World().DestroyEntity(gone);
  // Setting the hit points directly gives a dead unit without a killing blow, so no other event
  // gets into the log.
  Edit(attacker, [](ParameterComponent& unit) { unit.hp = 0; });
  Item(attacker, 100, DamageType::Melee, target);
  Land();
  EXPECT_TRUE(world.log.damaged.empty());
  EXPECT_TRUE(world.System().DamageGroup().IsEmpty());
}

TEST_P(DamageStage, AnOlderItemStaysUntouched) {
  // Moves the battle past tick 1, so that an item stamped with 1 belongs to an earlier tick than
  // the one the stage runs.
  world.Run(3);
  world.Schedule(DamageComponent{DamageType::Melee, attacker, target, 100, 0, 1});
  Land();
  EXPECT_TRUE(world.log.damaged.empty());
  EXPECT_EQ(world.System().DamageGroup().Count(), 1u);
}

// ---- reaction skills ----

struct ReactionCase {
  const char* name;
  int hp;
  int dmg;
  // The order is compared as well as the content: on a kill the victim's death skill must come
  // before the attacker's kill skill.
  std::vector<std::pair<bool, int>> reactions;  // (the attacker reacts, skill id), in order
  int defense = 0;
  int shield = 0;
  bool revives = false;
  float evade = 0.0f;
};

// The hero of type 101 reacts to damage (skill 1), to its death (2) and to a kill (3).
std::shared_ptr<BalanceData> ReactingHeroes() {
  CardData card = battle_test::MakeCard(101, CardCategory::Hero);
  std::vector<SkillData> skills;
  // The first element spells out its pair type, from which the list's type is deduced; the others
  // can then be plain braces.
  for (auto [id, usage] : {std::pair{1, SkillUsage::OnDamage}, {2, SkillUsage::OnDied}, {3, SkillUsage::OnKill}}) {
    SkillData skill;
    skill.id = id;
    skill.usage = usage;
    skill.target = TargetType::Self;
    skills.push_back(skill);
  }
  card.hero.skills = SharedList<SkillData>(std::move(skills));
  auto balance = CombatBalance();
  balance->cards = SharedList<CardData>(std::vector<CardData>{card});
  return balance;
}

class ReactionSkills : public ::testing::TestWithParam<ReactionCase> {};

TEST_P(ReactionSkills, DamageDeathAndKillEachAskForTheirSkill) {
  const ReactionCase& c = GetParam();
  CombatWorld world(false, ReactingHeroes());
  const Entity attacker = world.Place(world.Hero(TeamType::Red, 0));
  ParameterComponent blue = world.Hero(TeamType::Blue, 500);
  blue.hp = c.hp;
  blue.defense = c.defense;
  blue.shield = c.shield;
  const Entity target = world.Place(blue);
  // Both units get the three reactions, not just the one expected to use them, so that a skill
  // asked of the wrong side shows up in the list.
  for (Entity unit : {attacker, target}) {
    auto skills = world.World().GetBuffer<SkillBufferData>(unit);
    skills.Add({1, SkillUsage::OnDamage, 0, 0});
    skills.Add({2, SkillUsage::OnDied, 0, 0});
    skills.Add({3, SkillUsage::OnKill, 0, 0});
  }
  if (c.revives) world.World().Add(target, ReviveComponent{10, 20});
  if (c.evade > 0.0f) world.Give(target, Effect(StatusEffectType::IncEvade, c.evade));
  // Declared before the subscription, so it outlives the handler that writes into it by reference.
  std::vector<std::pair<bool, int>> reactions;
  const EventSubscription listening = world.Context().Events().skillStarted.Subscribe(
      [&](const SkillUseEventData& e) { reactions.emplace_back(e.entity == attacker, e.skill); });
  world.Schedule(DamageComponent{DamageType::Melee, attacker, target, c.dmg, 0, 0});
  world.RunStage([](BattleSystem& system, int tick) { system.UpdateDamage(tick); });
  EXPECT_EQ(reactions, c.reactions);
}

// A hit that lands triggers the damage skill even when the defence reduces it to 0, but an evaded
// or shielded one triggers nothing. A killing blow asks for the death and kill skills and not for
// the damage skill. A revived unit counts as a survivor: it reacts to the damage, and the attacker
// gets no kill.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReactionSkills,
    ::testing::Values(ReactionCase{"survives", 1000, 100, {{false, 1}}},
                      ReactionCase{"defence takes it all", 1000, 100, {{false, 1}}, 100},
                      ReactionCase{"killed", 50, 100, {{false, 2}, {true, 3}}},
                      ReactionCase{"revived", 50, 100, {{false, 1}}, 0, 0, true},
                      ReactionCase{"a shield takes it", 50, 100, {}, 0, 10},
                      ReactionCase{"evaded", 50, 100, {}, 0, 0, false, 100.0f}),
    [](const auto& info) { return CaseName(info.param.name); });

// ---- evade and block ----

struct ChanceCase {
  const char* name;
  DamageType type;
  float evade, blockMelee, blockRange;
  bool nexus;
  int draws;
  bool isEvade, isBlock;
};

class Chances : public ::testing::TestWithParam<std::tuple<ChanceCase, bool>> {};

// Chances of 100 always succeed and of 0 never draw, so the draws are counted exactly.
TEST_P(Chances, EachTestDrawsOnlyInItsOwnConditionsInTheOrderEvadeMeleeRange) {
  const auto& [c, mirrored] = GetParam();
  CombatWorld world(mirrored);
  const Entity attacker = world.Place(world.Hero(TeamType::Red, 0));
  const Entity target = world.Place(c.nexus ? world.Nexus(TeamType::Blue, 500) : world.Hero(TeamType::Blue, 500));
  // A nexus takes no effect, so its chances are written straight into its buffer.
  auto chance = [&](StatusEffectType type, float value) {
    // A chance of 0 is left out altogether, so the case has no effect of that type.
    if (value > 0.0f) world.World().GetBuffer<StatusEffectData>(target).Add(Effect(type, value));
  };
  chance(StatusEffectType::IncEvade, c.evade);
  chance(StatusEffectType::IncBlockMeleeAtk, c.blockMelee);
  chance(StatusEffectType::IncBlockRangeAtk, c.blockRange);
  world.Schedule(DamageComponent{c.type, attacker, target, 100, 0, 0});
  // Saved after the setup and right before the stage, so that only the draws of the stage are
  // counted.
  const std::uint32_t before = world.GetBattle().RandomState();
  world.RunStage([](BattleSystem& system, int tick) { system.UpdateDamage(tick); });
  EXPECT_EQ(DrawsBetween(before, world.GetBattle().RandomState()), c.draws);
  ASSERT_EQ(world.log.damaged.size(), 1u);
  EXPECT_EQ(world.log.damaged[0].isEvade, c.isEvade);
  EXPECT_EQ(world.log.damaged[0].isBlock, c.isBlock);
  // Either flag alone brings the damage to 0, yet the event is still raised.
  EXPECT_EQ(world.log.damaged[0].amt, c.isEvade || c.isBlock ? 0 : 100);
}

// Evading does not end the tests: a melee hit that is evaded still draws for the block, so it
// costs two draws and sets both flags. Spells can be evaded but not blocked. On a nexus the block
// chances cost no draw at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Chances,
    ::testing::Combine(
        ::testing::Values(ChanceCase{"no chances", DamageType::Melee, 0, 0, 0, false, 0, false, false},
                          ChanceCase{"evade", DamageType::Spell, 100, 0, 0, false, 1, true, false},
                          ChanceCase{"evade and still a block test", DamageType::Melee, 100, 100, 0, false, 2, true,
                                     true},
                          ChanceCase{"melee block", DamageType::Melee, 0, 100, 100, false, 1, false, true},
                          ChanceCase{"melee block not on ranged", DamageType::Ranged, 0, 100, 0, false, 0, false,
                                     false},
                          ChanceCase{"range block", DamageType::Ranged, 0, 0, 100, false, 1, false, true},
                          ChanceCase{"range block after a failed melee block", DamageType::Ranged, 0, 100, 100, false,
                                     1, false, true},
                          ChanceCase{"no block on a spell", DamageType::Spell, 0, 100, 100, false, 0, false, false},
                          ChanceCase{"a nexus evades", DamageType::Melee, 100, 0, 0, true, 1, true, false},
                          ChanceCase{"a nexus never blocks", DamageType::Melee, 0, 100, 100, true, 0, false, false}),
        ::testing::Bool()),
    CaseAndViewName());

// The edge of a 30% chance lies between 29 and 30, so both are tried along with the two ends of
// the range. Four hits of 10 at most leave the target far from dying.
TEST_P(DamageStage, AChanceSucceedsForDrawsBelowIt) {
  world.Give(target, Effect(StatusEffectType::IncEvade, 30.0f));
  for (int draw : {0, 29, 30, 99}) {
    // The generator is replaced before each hit, because the previous evade test has moved it on.
    world.GetBattle().Random() = BattleRandom(StateDrawing(draw));
    Item(target, 10);
    Land();
    EXPECT_EQ(world.log.damaged.back().isEvade, draw < 30) << draw;
  }
}

// ---- revival ----

struct ReviveCase {
  int minHp, maxHp;
  int draw;  // the generator's next NextInt(0, 100), which sets where in the range it lands
  int hp;
};

class Revival : public ::testing::TestWithParam<std::tuple<ReviveCase, bool>> {};

// The unit has 10 hit points and takes 40, so without the revival it would die. The component is
// removed when it is used, which is why the second blow kills for good.
TEST_P(Revival, TheFirstKillingBlowBringsTheUnitBackOnceWithOneDraw) {
  const auto& [c, mirrored] = GetParam();
  CombatWorld world(mirrored);
  const Entity attacker = world.Place(world.Hero(TeamType::Red, 0));
  ParameterComponent blue = world.Hero(TeamType::Blue, 500);
  blue.hp = 10;
  const Entity target = world.Place(blue);
  world.World().Add(target, ReviveComponent{c.minHp, c.maxHp});
  const std::uint32_t state = StateDrawing(c.draw);
  world.GetBattle().Random() = BattleRandom(state);
  world.Schedule(DamageComponent{DamageType::Melee, attacker, target, 40, 0, 0});
  world.RunStage([](BattleSystem& system, int tick) { system.UpdateDamage(tick); });

  EXPECT_EQ(DrawsBetween(state, world.GetBattle().RandomState()), 1);
  EXPECT_EQ(world.Hp(target), c.hp);
  EXPECT_EQ(world.log.revived, std::vector<Entity>{target});
  EXPECT_FALSE(world.World().Has<ReviveComponent>(target));
  EXPECT_FALSE(world.Dead(target));
  // The damage event carries the hit points after the revival, not the 0 in between.
  EXPECT_EQ(world.log.damaged.back().hp, c.hp);

  world.Schedule(DamageComponent{DamageType::Melee, attacker, target, 9999, 0, 0});
  world.RunStage([](BattleSystem& system, int tick) { system.UpdateDamage(tick); });
  EXPECT_TRUE(world.Dead(target));
  EXPECT_EQ(world.log.revived.size(), 1u);
}

// NextInt(min, max) scales the draw's raw state into [min, max): draw d of 100 lands at
// min + floor(d × (max - min) / 100) for these states.
INSTANTIATE_TEST_SUITE_P(Ranges, Revival,
                         ::testing::Combine(::testing::Values(ReviveCase{50, 60, 0, 50}, ReviveCase{50, 60, 99, 59},
                                                              ReviveCase{50, 60, 55, 55}, ReviveCase{70, 70, 42, 70},
                                                              ReviveCase{1, 2, 80, 1}),
                                            ::testing::Bool()));

// The range 0 to 0 brings the unit back with nothing. The revival is still reported, but the unit
// must end up tagged dead, so the death check has to come after the revival.
TEST_P(DamageStage, ARevivalToNoHitPointsIsADeathAllTheSame) {
  world.World().Add(target, ReviveComponent{0, 0});
  Item(target, 5000);
  Land();
  EXPECT_EQ(world.log.revived, std::vector<Entity>{target});
  EXPECT_TRUE(world.Dead(target));
}

// ---- healing ----

class Healing : public MirroredScenario {
 protected:
  Healing() {
    // 333 makes the percentage come out uneven, and 33 missing hit points are fewer than the 49 of
    // the percentage test, so one setup covers both the cut and the limit.
    ParameterComponent red = world.Hero(TeamType::Red, 0);
    red.maxHp = 333;
    red.hp = 300;
    unit = world.Place(red);
  }
  // The healer is passed on as null when a test names none; the heal applies all the same. Like
  // damage, the item carries the current tick.
  void Heal(Entity target, int amt, float percent, Entity healer = Entity::Null) {
    world.Schedule(HealComponent{healer, target, amt, percent, world.Tick()});
    world.RunStage([](BattleSystem& system, int tick) { system.UpdateHeal(tick); });
  }
  Entity unit;
};

TEST_P(Healing, APercentOfTheMaximumIsCutAndTheHitPointsStopAtTheMaximum) {
  Heal(unit, 0, 0.15f);  // 49.95 cut to 49
  ASSERT_EQ(world.log.healed.size(), 1u);
  // The event reports the whole 49 although only 33 fit below the maximum.
  EXPECT_EQ(world.log.healed[0].amt, 49);
  EXPECT_EQ(world.log.healed[0].hp, 333);
  EXPECT_EQ(world.Hp(unit), 333);
}

TEST_P(Healing, AnAmountHealsAndANegativeOneHealsNothing) {
  Heal(unit, 20, 0.0f);
  EXPECT_EQ(world.Hp(unit), 320);
  // The negative amount is raised to 0 and the item still runs its course, so an event with amount
  // 0 follows.
  Heal(unit, -50, 0.0f);
  EXPECT_EQ(world.Hp(unit), 320);
  EXPECT_EQ(world.log.healed.back().amt, 0);
}

TEST_P(Healing, TheDeadAreNotHealedAndAGoneHealerStillHeals) {
  const Entity healer = world.Place(world.Hero(TeamType::Red, 50, 2));
  // Destroyed before the heal is scheduled, so the item names an entity that no longer exists.
  // Damage from such an entity is dropped, healing is not.
  world.World().DestroyEntity(healer);
  Heal(unit, 10, 0.0f, healer);
  EXPECT_EQ(world.Hp(unit), 310);
  ParameterComponent dead = world.Get(unit);
  dead.hp = 0;
  world.Set(dead);
  Heal(unit, 10, 0.0f);
  EXPECT_EQ(world.Hp(unit), 0);
  // The one event is from the first heal; the heal on the dead unit raises none.
  EXPECT_EQ(world.log.healed.size(), 1u);
}

TEST_P(Healing, ANexusHealUpdatesItsHitPointFeed) {
  ParameterComponent nexus = world.Nexus(TeamType::Red, -900);
  nexus.hp = 4000;
  const Entity entity = world.Place(nexus);
  Heal(entity, 300, 0.0f);
  EXPECT_EQ(world.GetBattle().GetHp(TeamType::Red), 4300);
}

// Runs each test of the fixture with both values of the mirrored flag. A parameterised fixture
// without such an instantiation would not run its tests.
INSTANTIATE_TEST_SUITE_P(Views, DamageStage, ::testing::Bool(), ViewName);
INSTANTIATE_TEST_SUITE_P(Views, Healing, ::testing::Bool(), ViewName);

}  // namespace
