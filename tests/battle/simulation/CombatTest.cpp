/*
 * Drives attacks through a small simulated battle and checks when they start, when their hits
 * strike, whom they damage, how far a rush shoves and which damage rate applies. A test places
 * units, alters components or gives effects, runs ticks and then reads what the world logged.
 * Components come out as copies, so a change counts once it is written back, before the ticks that
 * should see it. With the default hit moment an attack starts at tick 0, strikes at 5 and does its
 * damage at 6.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "battle/simulation/components/AttackHitComponent.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/rules/DefaultAttack.h"

namespace {

using namespace combat_test;

// A Red attacker at 0 and a Blue dummy in its reach that never attacks or walks.
struct Duel {
  // A hit moment counts ticks from the start of the attack, so the default is one strike five
  // ticks in. Passing an empty list replaces that default and gives an attacker with no strikes.
  explicit Duel(bool mirrored, std::vector<int> hits = {5}) : world(mirrored) {
    attacker = world.Place(world.Hero(TeamType::Red, 0, 1), std::move(hits));
    ParameterComponent blue = world.Hero(TeamType::Blue, 50, 2);
    blue.notMoving = true;
    blue.targetingFilter = TargetingFilter::None;
    blue.hp = blue.maxHp = 100000;
    dummy = world.Place(blue);
  }
  CombatWorld world;
  Entity attacker;
  Entity dummy;
};

// ---- attack timing ----

struct IntervalCase {
  const char* name;
  // Attacks per second before effects: 1.0 gives 20 ticks between starts.
  float attackSpeed;
  std::vector<StatusEffectData> effects;
  int interval;  // ticks between attack starts; 0: it never attacks
};

class AttackInterval : public ::testing::TestWithParam<std::tuple<IntervalCase, bool>> {};

TEST_P(AttackInterval, FollowsSpeedAndItsBoundedModifiers) {
  const auto& [c, mirrored] = GetParam();
  Duel duel(mirrored);
  ParameterComponent red = duel.world.Get(duel.attacker);
  red.attackSpeed = c.attackSpeed;
  duel.world.Set(red);
  for (const StatusEffectData& effect : c.effects) duel.world.Give(duel.attacker, effect, true);

  // Long enough for two starts at the slowest interval: at 40 ticks the attacks begin at ticks 0,
  // 40 and 80.
  duel.world.Run(100);
  const std::vector<int>& starts = duel.world.log.attackStartedAt;
  if (c.interval == 0) {
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(duel.world.Get(duel.attacker).target, duel.dummy);  // it holds its target all the same
    EXPECT_EQ(duel.world.X(duel.attacker), 0);
    return;
  }
  ASSERT_GE(starts.size(), 2u);
  EXPECT_EQ(starts[0], 0);
  EXPECT_EQ(starts[1] - starts[0], c.interval);
  // The move delay holds the attacker after each start.
  EXPECT_EQ(duel.world.Get(duel.attacker).movableTick, starts.back() + 10);
}

// The interval is 20 ticks divided by the modified speed. A quarter more gives 20 / 1.25 = 16.
// Bonuses of 1.5 and 1.0 would add up to a speed of 3.5, but the bound holds it at 2, so 10. A
// slow of 0.8 would leave 0.2 and 100 ticks, but the bound holds the speed at 0.5, so 40. Speed 0
// has no interval and is expected to give no attack.
INSTANTIATE_TEST_SUITE_P(
    Speeds, AttackInterval,
    ::testing::Combine(
        ::testing::Values(IntervalCase{"once a second", 1.0f, {}, 20},
                          IntervalCase{"faster by a quarter", 1.0f, {Effect(StatusEffectType::IncAttackSpeed, 0.25f)},
                                       16},
                          IntervalCase{"faster past the bound", 1.0f,
                                       {Effect(StatusEffectType::IncAttackSpeed, 1.5f),
                                        Effect(StatusEffectType::IncAttackSpeed, 1.0f)},
                                       10},
                          IntervalCase{"slower past the bound", 1.0f,
                                       {Effect(StatusEffectType::DecAttackSpeed, 0.8f)}, 40},
                          IntervalCase{"no attack speed", 0.0f, {}, 0}),
        ::testing::Bool()),
    CaseAndViewName());

TEST(AttackSpeed, ASlowOfAllTheSpeedStopsTheAttacksInsteadOfDividingByZero) {
  auto balance = CombatBalance();
  // In the interval cases above, the bound leaves half the speed, which would keep zero out of
  // reach. The wider bound is set before the world is built from this balance.
  balance->common.maxDecAttackSpd = -2.0f;
  CombatWorld world(false, balance);
  const Entity attacker = world.Place(world.Hero(TeamType::Red, 0));
  ParameterComponent blue = world.Hero(TeamType::Blue, 50, 2);
  blue.targetingFilter = TargetingFilter::None;
  blue.notMoving = true;
  world.Place(blue);
  // A slow of 1.0 brings the speed to exactly zero and 1.5 asks for less than zero. World and log
  // carry over between the passes, so the second check covers all 60 ticks.
  for (float slow : {1.0f, 1.5f}) {
    world.Give(attacker, Effect(StatusEffectType::DecAttackSpeed, slow));
    world.Run(30);
    EXPECT_TRUE(world.log.attackStartedAt.empty()) << slow;
  }
}

class AttackHits : public MirroredScenario {};

TEST_P(AttackHits, EveryAttackMomentIsAHitOnTheTargetChosenAtTheStart) {
  Duel duel(GetParam(), {5, 9});
  CombatWorld& world = duel.world;
  world.Step();  // tick 0: the attack starts
  std::vector<AttackHitComponent> hits;
  for (Entity entity : world.System().AttackHitGroup().Entities()) {
    hits.push_back(world.World().Get<AttackHitComponent>(entity));
  }
  // Both hits exist from tick 0 on, each with its own due tick and its place in the list of
  // moments.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].tick, 5);
  EXPECT_EQ(hits[0].hitNo, 0);
  EXPECT_EQ(hits[1].tick, 9);
  EXPECT_EQ(hits[1].hitNo, 1);
  EXPECT_EQ(hits[0].target, duel.dummy);

  world.Run(10);  // to tick 10: each melee hit lands a tick after it strikes
  EXPECT_EQ(world.log.damagedAt, (std::vector<int>{6, 10}));
  EXPECT_EQ(world.log.attackHited.size(), 2u);
  EXPECT_EQ(world.Hp(duel.dummy), 100000 - 200);
}

// A moment of 0 falls on the tick of the start, yet the strike comes at tick 1 and its damage one
// tick later, at 2.
TEST_P(AttackHits, AHitMomentUnderATickStrikesOnTheNextTick) {
  Duel duel(GetParam(), {0});
  duel.world.Run(3);
  EXPECT_EQ(duel.world.log.damagedAt, std::vector<int>{2});
}

// The rhythm of attacks does not depend on hits: starts come at 0 and 20 within the 30 ticks.
TEST_P(AttackHits, AUnitWithoutAttackMomentsAttacksWithoutHits) {
  Duel duel(GetParam(), {});
  duel.world.Run(30);
  EXPECT_EQ(duel.world.log.attackStartedAt, (std::vector<int>{0, 20}));
  EXPECT_TRUE(duel.world.log.attackHited.empty());
}

TEST_P(AttackHits, AnOverdueHitFailsTheTick) {
  Duel duel(GetParam());
  // Ticks 0 to 3 have run, so the next one is 4 and a hit due at 2 can no longer strike on time.
  // The duel's own hit is due at 5 and stays out of the way.
  duel.world.Run(4);
  duel.world.Schedule(AttackHitComponent{duel.attacker, duel.dummy, 2});
  try {
    duel.world.Step();
    FAIL() << "an overdue hit must fail the tick";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "unhandled attack component. cur tick:4 attack:2");
  }
}

// The effect arrives between start and strike. Six more ticks reach tick 6, where a strike at 5
// would show its damage.
TEST_P(AttackHits, AStunnedOrBubbledAttackersHitsAreDroppedASleepingOnesStrike) {
  for (StatusEffectType type : {StatusEffectType::Stun, StatusEffectType::Bubble, StatusEffectType::Sleep}) {
    Duel duel(GetParam());
    duel.world.Step();  // the attack starts; its hit is due at tick 5
    duel.world.Give(duel.attacker, Effect(type, 0.0f, 10.0f));
    duel.world.Run(6);
    const bool strikes = type == StatusEffectType::Sleep;
    EXPECT_EQ(duel.world.log.attackHited.size(), strikes ? 1u : 0u) << static_cast<int>(type);
    EXPECT_EQ(duel.world.log.damaged.size(), strikes ? 1u : 0u) << static_cast<int>(type);
    // A dropped hit must leave the group as well, or it would be overdue on the following tick and
    // fail it.
    EXPECT_TRUE(duel.world.System().AttackHitGroup().IsEmpty());
  }
}

TEST_P(AttackHits, AHitTheFilterCannotReachIsRaisedButDoesNoDamage) {
  Duel duel(GetParam());
  ParameterComponent flyer = duel.world.Get(duel.dummy);
  flyer.isAir = true;
  duel.world.Set(flyer);
  ParameterComponent red = duel.world.Get(duel.attacker);
  red.targetingFilter = TargetingFilter::Ground;
  duel.world.Set(red);
  // The hit is queued by hand for tick 0. An attack begun by the attacker itself would strike at
  // tick 5, outside the three ticks run here, so the one raised hit is this one.
  duel.world.Schedule(AttackHitComponent{duel.attacker, duel.dummy, 0});
  duel.world.Run(3);
  EXPECT_EQ(duel.world.log.attackHited.size(), 1u);
  EXPECT_TRUE(duel.world.log.damaged.empty());
}

TEST_P(AttackHits, AHitWhoseTargetIsGoneIsDroppedSilently) {
  Duel duel(GetParam());
  duel.world.Step();
  // The pending hit still names this entity when it comes due at tick 5.
  duel.world.World().DestroyEntity(duel.dummy);
  duel.world.Run(6);
  EXPECT_TRUE(duel.world.log.attackHited.empty());
  EXPECT_TRUE(duel.world.System().AttackHitGroup().IsEmpty());
}

// ---- splash ----

TEST_P(AttackHits, SplashHitsTheFirstEnemiesAroundThePrimaryTargetInStorageOrder) {
  // Storage order is the order of placing, so the sequence of the calls below is part of the test.
  CombatWorld& world = this->world;
  ParameterComponent red = world.Hero(TeamType::Red, 0, 1);
  red.attackDist = 300.0f;
  // The splash reaches 100 to either side of the primary target at 100, so 190 and 180 are in and
  // 201 is out.
  red.attackRange = 100;
  // The limit counts the primary target too: the two units stored before it use up both hits, and
  // it takes no damage itself.
  red.attackHitCount = 2;
  const Entity attacker = world.Place(red);
  auto dummy = [&](int x, int id, bool air = false, TeamType team = TeamType::Blue) {
    ParameterComponent unit = world.Hero(team, x, id);
    unit.notMoving = true;
    unit.targetingFilter = TargetingFilter::None;
    unit.isAir = air;
    return world.Place(unit);
  };
  dummy(150, 9, false, TeamType::Red);  // a friend in the splash
  const Entity flyer = dummy(190, 8, true);  // no filter test: a flyer is splashed too
  const Entity second = dummy(180, 7);
  const Entity primary = dummy(100, 6);  // the nearest: the primary target, but last in storage
  dummy(201, 5);                         // outside the splash
  world.Run(7);
  std::vector<Entity> hit;
  for (const DamagedEventData& damaged : world.log.damaged) hit.push_back(damaged.target);
  EXPECT_EQ(world.Get(attacker).target, primary);
  EXPECT_EQ(hit, (std::vector<Entity>{flyer, second}));
}

TEST_P(AttackHits, SplashSpendsNoHitOnAUnitThatFellWithoutTheDamageStage) {
  CombatWorld& world = this->world;
  ParameterComponent red = world.Hero(TeamType::Red, 0, 1);
  red.attackRange = 100;
  // With a single hit to spend, giving it to the fallen unit would leave nothing for the living
  // one.
  red.attackHitCount = 1;
  world.Place(red);
  ParameterComponent doomed = world.Hero(TeamType::Blue, 60, 3);
  // It falls at tick 1 through its own timer, before the strike at 5, and it is stored ahead of
  // the target, so the splash meets it first.
  doomed.selfDestroyTick = 1;
  doomed.notMoving = true;
  world.Place(doomed);
  ParameterComponent blue = world.Hero(TeamType::Blue, 50, 4);
  blue.notMoving = true;
  blue.targetingFilter = TargetingFilter::None;
  const Entity target = world.Place(blue);
  world.Run(7);
  ASSERT_EQ(world.log.selfDestroyed.size(), 1u);
  ASSERT_EQ(world.log.damaged.size(), 1u);
  EXPECT_EQ(world.log.damaged[0].target, target);
}

INSTANTIATE_TEST_SUITE_P(Views, AttackHits, ::testing::Bool(), ViewName);

// ---- rush ----

class Rush : public MirroredScenario {
 protected:
  StatusEffectData Charge() {
    StatusEffectData rush = Effect(StatusEffectType::Rush, 1.5f);  // a shove of 150
    rush.value2 = 2.0f;  // against a nexus
    rush.value3 = 3.0f;  // against anything else
    return rush;
  }
};

// The effect is gone after tick 0 while the hits at 5 and 9 still shove, so the bonus lives on
// outside the effect list once the attack has started.
TEST_P(Rush, TheFirstAttackConsumesItHitsHarderAndShovesAlongTheAttackersFacing) {
  Duel duel(GetParam(), {5, 9});
  duel.world.Give(duel.attacker, Charge());
  duel.world.Step();
  EXPECT_TRUE(duel.world.Effects(duel.attacker).empty());
  EXPECT_TRUE(duel.world.log.removed.empty());  // consumed, not expired
  duel.world.Run(10);
  ASSERT_EQ(duel.world.log.damaged.size(), 2u);
  EXPECT_EQ(duel.world.log.damaged[0].amt, 300);
  EXPECT_EQ(duel.world.X(duel.dummy), 50 + 2 * 150);  // shoved per hit, not held by the lane
  ParameterComponent back = duel.world.Get(duel.dummy);
  back.position.x = 50;
  duel.world.Set(back);
  // Runs ticks 11 to 30: the next attack starts at 20 and its second damage lands at 30, the very
  // last tick.
  duel.world.Run(20);  // the next attack is a plain one
  ASSERT_EQ(duel.world.log.damaged.size(), 4u);
  EXPECT_EQ(duel.world.log.damaged[2].amt, 100);
}

TEST_P(Rush, AShoveAtTheSameXGoesTheWayTheAttackerFaces) {
  Duel duel(GetParam());
  ParameterComponent blue = duel.world.Get(duel.dummy);
  blue.position.x = 0;
  duel.world.Set(blue);
  duel.world.Give(duel.attacker, Charge());
  // The last of these ticks is 5, the strike. The shove shows already there, one tick before the
  // damage.
  duel.world.Run(6);
  EXPECT_EQ(duel.world.X(duel.dummy), 150);
}

TEST_P(Rush, AgainstANexusItUsesTheNexusRateAndDoesNotShove) {
  CombatWorld& world = this->world;
  const Entity attacker = world.Place(world.Hero(TeamType::Red, 0));
  const Entity nexus = world.Place(world.Nexus(TeamType::Blue, 50));
  world.World().Set(nexus, [&] {
    ParameterComponent unit = world.World().Get<ParameterComponent>(nexus);
    unit.targetingFilter = TargetingFilter::None;
    return unit;
  }());
  world.Give(attacker, Charge());
  world.Run(7);
  ASSERT_EQ(world.log.damaged.size(), 1u);
  EXPECT_EQ(world.log.damaged[0].amt, 200);
  EXPECT_EQ(world.X(nexus), 50);
  // The battle keeps a team total besides the component, and the 200 must come off it as well.
  EXPECT_EQ(world.GetBattle().GetHp(TeamType::Blue), 4800);
}

INSTANTIATE_TEST_SUITE_P(Views, Rush, ::testing::Bool(), ViewName);

// Between the attack's start and its hit the target may be moved and the attacker turned round;
// the shove goes by where the two stand when the hit strikes.
struct ShoveCase {
  const char* name;
  int targetX;    // the target, put here after the attack started
  bool confused;  // the attacker turned round after the attack started
  int shovedX;
};

class RushShove : public ::testing::TestWithParam<std::tuple<ShoveCase, bool>> {};

TEST_P(RushShove, PushesTheTargetAwayFromTheAttacker) {
  const auto& [c, mirrored] = GetParam();
  Duel duel(mirrored);
  StatusEffectData rush = Effect(StatusEffectType::Rush, 1.5f);
  duel.world.Give(duel.attacker, rush);
  duel.world.Step();  // tick 0: the attack starts; its hit strikes at 5
  ASSERT_EQ(duel.world.log.attackStarted.size(), 1u);
  ParameterComponent blue = duel.world.Get(duel.dummy);
  blue.position.x = c.targetX;
  duel.world.Set(blue);
  if (c.confused) duel.world.Give(duel.attacker, Effect(StatusEffectType::Confuse));
  duel.world.Run(5);
  ASSERT_EQ(duel.world.log.attackHited.size(), 1u);
  EXPECT_EQ(duel.world.X(duel.dummy), c.shovedX);
}

// The side of the target gives the direction, and facing decides just at equal x: from 50 to 200
// and from -50 to -200 whether confused or not, but from 0 to 150, or to -150 once turned round.
INSTANTIATE_TEST_SUITE_P(
    Cases, RushShove,
    ::testing::Combine(::testing::Values(ShoveCase{"target ahead", 50, false, 200},
                                         ShoveCase{"target ahead of a confused attacker", 50, true, 200},
                                         ShoveCase{"target at the attacker's back", -50, false, -200},
                                         ShoveCase{"target at the back of a confused attacker", -50, true, -200},
                                         ShoveCase{"same x", 0, false, 150},
                                         ShoveCase{"same x as a confused attacker", 0, true, -150}),
                       ::testing::Bool()),
    CaseAndViewName());

// ---- damage rate of a default attack ----

struct RateCase {
  const char* name;
  // A rate left at 0 does not apply.
  float minRate = 0.0f, melee = 0.0f, range = 0.0f, nexus = 0.0f, air = 0.0f, ground = 0.0f;
  // The target.
  bool targetNexus = false;
  bool targetAir = false;
  AttackStyleType targetStyle = AttackStyleType::Melee;
  bool rush = false;
  float rushNormal = 0.0f, rushNexus = 0.0f;
  // Expected: the rate, or a draw in [minRate, 1) when drawn is set.
  float rate = 1.0f;
  bool drawn = false;
};

class DefaultAttackRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(DefaultAttackRate, PicksTheFirstRateThatAppliesAndDrawsWheneverThereIsAMinimum) {
  const RateCase& c = GetParam();
  CombatWorld world;
  ParameterComponent attacker = world.Hero(TeamType::Red, 0);
  attacker.attackMinDmgRate = c.minRate;
  attacker.attackMeleeDmgRate = c.melee;
  attacker.attackRangeDmgRate = c.range;
  attacker.attackNexusDmgRate = c.nexus;
  attacker.attackAirDmgRate = c.air;
  attacker.attackGroundDmgRate = c.ground;
  ParameterComponent target = c.targetNexus ? world.Nexus(TeamType::Blue, 50) : world.Hero(TeamType::Blue, 50);
  target.isAir = c.targetAir;
  if (!c.targetNexus) target.attackStyle = c.targetStyle;

  // The draw must happen exactly when there is a minimum, even if another rate wins. With 0.8 as
  // the minimum and 1.5 against a nexus the result is 1.5, yet the random state moves by one draw.
  const std::uint32_t before = world.GetBattle().RandomState();
  const float rate = DefaultAttack(world.System()).GetDefaultAttackDmgRate(attacker, target, c.rush, c.rushNormal,
                                                                           c.rushNexus);
  const int draws = DrawsBetween(before, world.GetBattle().RandomState());
  EXPECT_EQ(draws, c.minRate > 0.0f ? 1 : 0);
  if (c.drawn) {
    EXPECT_GE(rate, c.minRate);
    EXPECT_LT(rate, 1.0f);
  } else {
    EXPECT_EQ(rate, c.rate);
  }
}

// On a nexus the rush rate beats the plain nexus rate, 3.0 over 1.5. Elsewhere a melee rate beats
// the rush, 1.2 over 2.0, and the rush beats the drawn base. Designated initializers have to
// follow the order in which the members are declared.
INSTANTIATE_TEST_SUITE_P(
    Rates, DefaultAttackRate,
    ::testing::Values(
        RateCase{.name = "plain", .rate = 1.0f},
        RateCase{.name = "drawn base", .minRate = 0.8f, .drawn = true},
        RateCase{.name = "nexus rate", .minRate = 0.8f, .nexus = 1.5f, .targetNexus = true, .rate = 1.5f},
        RateCase{.name = "nexus rate only on a nexus", .nexus = 1.5f, .rate = 1.0f},
        RateCase{.name = "a nexus throws so the range rate", .range = 1.3f, .targetNexus = true, .rate = 1.3f},
        RateCase{.name = "melee rate by the target style", .melee = 1.2f, .rate = 1.2f},
        RateCase{.name = "melee rate not on a bowman", .melee = 1.2f, .targetStyle = AttackStyleType::Bow},
        RateCase{.name = "range rate on a gunner", .range = 1.3f, .targetStyle = AttackStyleType::Gun, .rate = 1.3f},
        RateCase{.name = "air rate", .air = 0.5f, .ground = 0.7f, .targetAir = true, .rate = 0.5f},
        RateCase{.name = "ground rate", .air = 0.5f, .ground = 0.7f, .rate = 0.7f},
        RateCase{.name = "rush replaces the base", .minRate = 0.8f, .rush = true, .rushNormal = 2.0f, .rate = 2.0f},
        RateCase{.name = "rush nexus rate", .nexus = 1.5f, .targetNexus = true, .rush = true, .rushNexus = 3.0f,
                 .rate = 3.0f},
        RateCase{.name = "a special rate beats the rush",
                 .melee = 1.2f,
                 .rush = true,
                 .rushNormal = 2.0f,
                 .rate = 1.2f}),
    [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
