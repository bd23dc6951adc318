/*
 * Drives projectiles through launch, flight, arrival and hits on a hand-placed field, down to the
 * damage or healing that lands a tick later. Scenarios launch through ProjectileStage or hand
 * InitParams to Projectile::Initialize, then step the world with Advance and read the event log
 * and the projectile entities. Others skip the flight and call ProcessProjectileHit directly; what
 * such a call schedules can be queried after Playback. The picture tests at the end need no world:
 * they feed frame times to a Projectile and check where it is drawn. The expected numbers rest on
 * 20 ticks a second and 100 simulation units to a world unit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ProjectileFixture.h"
#include "SkillTestSupport.h"
#include "battle/simulation/rules/ProjectileViews.h"
#include "foundation/balance/SkillData.h"

namespace {

using namespace rules_test;
using combat_test::CaseAndViewName;
using combat_test::DrawsBetween;
using combat_test::Effect;
using combat_test::ViewName;

// Filters the damage log by target and keeps the log's order, so the size of the result tells how
// often that unit was hurt.
std::vector<DamagedEventData> DamageTo(const combat_test::EventLog& log, Entity target) {
  std::vector<DamagedEventData> out;
  for (const DamagedEventData& e : log.damaged) {
    if (e.target == target) out.push_back(e);
  }
  return out;
}

// Builds launch parameters by hand for scenarios that call Projectile::Initialize themselves, so
// the speed of 10 is set here and not read from the timing table. Shooter and target are records
// fetched at the moment of the call, so a unit must be placed, with its stats set, before this
// runs. A null target leaves params.target at its default. Range, hit limit and penetration also
// stay at their defaults until the caller changes them.
Projectile::InitParams Shot(RulesWorld& world, Entity shooter, Entity target, ProjectileType type) {
  Projectile::InitParams params;
  params.type = type;
  params.shooter = world.World().Get<ParameterComponent>(shooter);
  if (!target.IsNull()) params.target = world.World().Get<ParameterComponent>(target);
  params.speed = 10.0f;
  params.targetingFilter = TargetingFilter::All;
  return params;
}

// ---- flight ----

struct FlightCase {
  const char* name;
  int distance;  // from the shooter to its target
  int duration;  // ticks of flight
};

// Each distance runs in both views of the field; the bool is the mirroring handed to RulesWorld.
class Flight : public ::testing::TestWithParam<std::tuple<FlightCase, bool>> {};

// The default shot flies at 10 world units a second at 20 ticks a second: 50 simulation units a
// tick, rounded to whole ticks; a flight of no ticks arrives at its first step all the same.
TEST_P(Flight, TakesTheDistanceAtItsSpeedAndStrikesTheTickAfterItArrives) {
  const auto& [c, mirrored] = GetParam();
  RulesWorld world(mirrored);
  const Entity shooter = world.Place(Idle(world.Shooter(TeamType::Red, 0)));
  // The target stands still, so the distance at launch is also the distance at arrival and the
  // expected duration follows from the case alone.
  const Entity target = world.Place(Idle(world.Hero(TeamType::Blue, c.distance, 2)));

  // Called outside a tick: the fired event is raised within the call, so it can be checked before
  // the first step.
  world.System().Projectiles().ProcessRangeAttack(world.World().Get<ParameterComponent>(shooter),
                                                  world.World().Get<ParameterComponent>(target));
  ASSERT_EQ(world.projectiles.fired.size(), 1u);
  EXPECT_EQ(world.projectiles.fired[0].duration, c.duration);
  EXPECT_EQ(world.projectiles.fired[0].shooter, shooter);
  EXPECT_EQ(world.projectiles.fired[0].target, target);

  // A duration of 0 still needs one step to arrive. With the floor of 1, Advance(flight - 1) runs
  // no tick for such a shot and the following Advance is its arrival.
  const int flight = std::max(c.duration, 1);
  world.Advance(flight - 1);
  EXPECT_TRUE(world.projectiles.exploded.empty());
  world.Advance();
  ASSERT_EQ(world.projectiles.exploded.size(), 1u);
  EXPECT_EQ(world.projectiles.exploded[0].hitCount, 1);
  EXPECT_EQ(world.projectiles.exploded[0].pos.x, c.distance);
  EXPECT_TRUE(world.projectiles.missed.empty());
  // Arrival schedules the damage for the following tick, so the explosion is already logged while
  // the target is still unhurt.
  EXPECT_TRUE(DamageTo(world.log, target).empty());

  world.Advance();
  const std::vector<DamagedEventData> damage = DamageTo(world.log, target);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].type, DamageType::Ranged);
  // The full attack of 100, as the shooter has no minimum damage rate that would draw a lower one.
  EXPECT_EQ(damage[0].amt, 100);
  EXPECT_TRUE(world.Projectiles().empty()) << "removed once its flight is over";
}

INSTANTIATE_TEST_SUITE_P(Distances, Flight,
                         ::testing::Combine(::testing::Values(FlightCase{"HalfASecond", 500, 10},
                                                              FlightCase{"TwoSeconds", 2000, 40},
                                                              // 1.5 and 0.5 ticks round to the even 2 and 0.
                                                              FlightCase{"OneAndAHalfTicks", 75, 2},
                                                              FlightCase{"HalfATick", 25, 0},
                                                              FlightCase{"PointBlank", 0, 0}),
                                            ::testing::Bool()),
                         CaseAndViewName());

class Flying : public RulesScenario {};

TEST_P(Flying, MovesAlongTheLineEachTick) {
  const Entity shooter = world.Place(Idle(world.Shooter(TeamType::Red, 100)));
  const Entity target = world.Place(Idle(world.Hero(TeamType::Blue, 600, 2)));
  world.System().Projectiles().ProcessRangeAttack(world.World().Get<ParameterComponent>(shooter),
                                                  world.World().Get<ParameterComponent>(target));
  // Taken before the first step, so the same entity can be followed through the flight; at()
  // throws if the launch made no projectile.
  const Entity projectile = world.Projectiles().at(0);
  EXPECT_EQ(world.Flight(projectile).position.x, 100);
  std::vector<int> xs;
  for (int i = 0; i < 4; ++i) {
    world.Advance();
    xs.push_back(world.Flight(projectile).position.x);
  }
  // From 100 to 600 at 50 a tick, the first step already moves the shot to 150. Flight turns x
  // back into the scenario's view, so the same list holds in the mirrored field.
  EXPECT_EQ(xs, (std::vector<int>{150, 200, 250, 300}));
  EXPECT_EQ(world.Flight(projectile).elapsed, 4);
}

// The duration is fixed at launch, 500 / 50 = 10 ticks, and does not shrink as the target comes
// closer; what changes is the end point. The shot therefore still arrives on its tenth step, at
// the place the target has walked to.
TEST_P(Flying, HomesInOnAWalkingTargetAndArrivesOnTime) {
  const Entity shooter = world.Place(Idle(world.Shooter(TeamType::Red, 0)));
  // Not wrapped in Idle, since this unit has to walk. An attack distance of 0 keeps it from
  // stopping to fight the shooter, which is still about 400 away when the shot arrives.
  ParameterComponent walker = world.Hero(TeamType::Blue, 500, 2);
  walker.attackDist = 0.0f;
  walker.moveSpeed = 2.0f;  // 10 simulation units a tick towards the shooter
  const Entity target = world.Place(walker);
  world.System().Projectiles().ProcessRangeAttack(world.World().Get<ParameterComponent>(shooter),
                                                  world.World().Get<ParameterComponent>(target));
  world.Advance(10);
  ASSERT_EQ(world.projectiles.exploded.size(), 1u);
  EXPECT_EQ(world.projectiles.exploded[0].hitCount, 1);
  // The target's x is read after the arrival tick, so equality means the shot used the position
  // the target has once that tick's movement is done.
  EXPECT_EQ(world.projectiles.exploded[0].pos.x, world.X(target)) << "where the target stands now";
  EXPECT_LT(world.X(target), 500);
}

// The timing table has a card202 entry but no projectile in it. The stage then creates no entity
// and raises no fired event, so the attack has no outcome at all.
TEST_P(Flying, WithoutArtAShooterAttacksWithoutEffect) {
  const Entity shooter = world.Place(Idle(world.Shooter(TeamType::Red, 0, 1, kPlainShooter)));
  const Entity target = world.Place(Idle(world.Hero(TeamType::Blue, 500, 2)));
  world.System().Projectiles().ProcessRangeAttack(world.World().Get<ParameterComponent>(shooter),
                                                  world.World().Get<ParameterComponent>(target));
  EXPECT_TRUE(world.Projectiles().empty());
  EXPECT_TRUE(world.projectiles.fired.empty());
}

// The whole road of a ranged default attack: the attack starts, its hit moment comes, the shot flies
// and its damage lands.
TEST_P(Flying, ARangedDefaultAttackHitsThroughItsShot) {
  // Idle would set the attack distance to -1 and stop the attack from starting. Here the reach of
  // 1000 stays, which covers the target at 500, and just the walking is switched off.
  ParameterComponent archer = world.Shooter(TeamType::Red, 0);
  archer.notMoving = true;
  const Entity shooter = world.Place(archer, {5});
  const Entity target = world.Place(Idle(world.Hero(TeamType::Blue, 500, 2)));
  world.Advance();  // tick 0: the attack starts
  ASSERT_EQ(world.log.attackStarted.size(), 1u);
  world.Advance(5);  // ticks 1 to 5: the hit moment at 5 fires the shot
  ASSERT_EQ(world.projectiles.fired.size(), 1u);
  EXPECT_EQ(world.projectiles.fired[0].shooter, shooter);
  world.Advance(10);  // ticks 6 to 15: the flight
  // The shot is fired during tick 5 and takes its first step in tick 6, so its ten steps end in
  // tick 15. A first step in the firing tick would give 14.
  ASSERT_EQ(world.projectiles.explodedTicks, (std::vector<int>{15}));
  world.Advance();
  ASSERT_EQ(DamageTo(world.log, target).size(), 1u);
  // The damage lands in tick 16 and takes 100 of the hero's 1000 hp.
  EXPECT_EQ(world.Hp(target), 900);
}

INSTANTIATE_TEST_SUITE_P(Views, Flying, ::testing::Bool(), ViewName);

// ---- one hit ----

struct HitCase {
  const char* name;
  ProjectileType type;
  bool isDefaultAttack;
  // Zero means the full attack without a draw; 0.8 draws a rate between 0.8 and 1 for a default
  // attack and is ignored by a skill shot.
  float attackMinDmgRate;
  // The first two numbers bound the drawn damage rate, the third is the rate against a Nexus.
  // Zeros switch the part off: an empty range draws nothing, and a zero Nexus rate leaves the
  // other rates in force.
  ProjectileData::Damage damage;
  ProjectileData::Heal heal;
  bool targetIsNexus;
  bool targetIsFriend;
  int amount;  // damage or heal scheduled; -1: a rate drawn from [80, 100]
  // How many random numbers the hit takes from the battle. The state is shared by the whole
  // battle, so one draw more or less shifts the results of later draws even where the damage stays
  // the same.
  int draws;
};

// Runs in the plain view only, because amounts and draws do not depend on which way the field
// faces.
class OneHit : public ::testing::TestWithParam<HitCase> {};

// Creates the projectile and runs its hit pass at once, without a flight, so that the draws and
// the scheduled component can be tied to this one hit.
TEST_P(OneHit, SchedulesDamageOrHealingForTheNextTickAtItsRate) {
  const HitCase& c = GetParam();
  RulesWorld world;
  ParameterComponent archer = world.Shooter(TeamType::Red, 0);
  archer.attackMinDmgRate = c.attackMinDmgRate;
  const Entity shooter = world.Place(Idle(archer));
  const TeamType side = c.targetIsFriend ? TeamType::Red : TeamType::Blue;
  const Entity target =
      world.Place(Idle(c.targetIsNexus ? world.Nexus(side, 500) : world.Hero(side, 500, 2)));
  Projectile::InitParams params = Shot(world, shooter, target, c.type);
  params.isDefaultAttack = c.isDefaultAttack;
  params.damageData = c.damage;
  params.healData = c.heal;
  const Entity projectile = Projectile::Initialize(world.System(), params);

  // Saved after Initialize, so draws made while placing or launching would not count towards the
  // hit.
  const std::uint32_t before = world.GetBattle().RandomState();
  const int tick = world.Tick();
  const int hits = world.System().Projectiles().ProcessProjectileHit(tick, world.World().Get<ProjectileComponent>(projectile));
  EXPECT_EQ(DrawsBetween(before, world.GetBattle().RandomState()), c.draws);
  EXPECT_EQ(hits, 1);
  // The hit records its damage or healing as deferred commands. Outside a tick nothing plays them
  // back by itself, and the queries below would find no component.
  world.Playback();

  if (c.type == ProjectileType::Heal) {
    const std::vector<HealComponent> heals = world.All<HealComponent>();
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_EQ(heals[0].healer, shooter);
    EXPECT_EQ(heals[0].target, target);
    EXPECT_EQ(heals[0].amt, c.amount);
    EXPECT_EQ(heals[0].tick, tick + 1);
    // A heal shot must not also hurt its target, which is why the case ends here with no damage
    // component present.
    EXPECT_TRUE(world.All<DamageComponent>().empty());
    return;
  }
  const std::vector<DamageComponent> damage = world.All<DamageComponent>();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].type, DamageType::Ranged);
  EXPECT_EQ(damage[0].attacker, shooter);
  EXPECT_EQ(damage[0].target, target);
  // Shot sets no skill, so the damage carries 0, the number of the default attack, even in the
  // cases where isDefaultAttack is false.
  EXPECT_EQ(damage[0].skill, 0);
  EXPECT_EQ(damage[0].tick, tick + 1);
  if (c.amount < 0) {
    // A rate from 0.8 to 1 on an attack of 100 gives 80 to 100. The exact value depends on the
    // random state, so the bounds are checked here and the single draw above.
    EXPECT_GE(damage[0].dmg, 80);
    EXPECT_LE(damage[0].dmg, 100);
  } else {
    EXPECT_EQ(damage[0].dmg, c.amount);
  }
}

// With an attack of 100, a rate of 1.5 gives 150 and a Nexus rate of 2 gives 200. Rates that lose
// are still drawn: DamageRangeReplacesTheDefaultRate takes two draws, one for the minimum rate it
// discards and one for the range, and NexusRateWinsOverTheDrawnRange takes one although the fixed
// 2.0 decides. Skipping such a draw would keep the damage and change the random sequence. Healing
// drops its fraction, 40.9 to 40.
INSTANTIATE_TEST_SUITE_P(
    Rates, OneHit,
    ::testing::Values(
        HitCase{"DefaultShot", ProjectileType::Damage, true, 0.0f, {}, {}, false, false, 100, 0},
        HitCase{"DefaultShotDrawsItsMinimumRate", ProjectileType::Damage, true, 0.8f, {}, {}, false, false, -1, 1},
        HitCase{"SkillShotAtTheBareAttack", ProjectileType::Damage, false, 0.8f, {}, {}, false, false, 100, 0},
        HitCase{"DamageRangeIsDrawnEvenWhenItIsOneValue", ProjectileType::Damage, false, 0.0f, {1.5f, 1.5f, 0.0f}, {},
                false, false, 150, 1},
        HitCase{"DamageRangeReplacesTheDefaultRate", ProjectileType::Damage, true, 0.8f, {1.5f, 1.5f, 0.0f}, {},
                false, false, 150, 2},
        HitCase{"NexusRateOnANexus", ProjectileType::Damage, false, 0.0f, {0.0f, 0.0f, 2.0f}, {}, true, false, 200, 0},
        HitCase{"NexusRateWinsOverTheDrawnRange", ProjectileType::Damage, false, 0.0f, {1.5f, 1.5f, 2.0f}, {}, true,
                false, 200, 1},
        HitCase{"NexusRateOnlyOnANexus", ProjectileType::Damage, false, 0.0f, {1.5f, 1.5f, 2.0f}, {}, false, false,
                150, 1},
        HitCase{"HealCutsItsAmount", ProjectileType::Heal, false, 0.0f, {}, {40.9f}, false, true, 40, 0}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

class HitList : public RulesScenario {};

// Uses both forms of ProcessProjectileHit: the one given a victim says whether this unit was hit
// now, the one without runs the projectile's whole pass and returns a count.
TEST_P(HitList, AUnitIsHitOnceAndADeadOneNever) {
  const Entity shooter = world.Place(Idle(world.Shooter(TeamType::Red, 0)));
  const Entity target = world.Place(Idle(world.Hero(TeamType::Blue, 500, 2)));
  const Entity projectile =
      Projectile::Initialize(world.System(), Shot(world, shooter, target, ProjectileType::Damage));
  ProjectileStage& stage = world.System().Projectiles();
  // Fetches the record anew for each call, so a later call does not work on a copy taken before an
  // earlier hit.
  const auto component = [&] { return world.World().Get<ProjectileComponent>(projectile); };
  const auto attacker = world.World().Get<ParameterComponent>(shooter);
  ParameterComponent victim = world.World().Get<ParameterComponent>(target);

  EXPECT_TRUE(stage.ProcessProjectileHit(0, component(), attacker, victim));
  EXPECT_FALSE(stage.ProcessProjectileHit(0, component(), attacker, victim)) << "hit before";
  // This pass finds its target already on the list and adds nothing, yet returns 1: the result is
  // the length of the hit list, not the number of new hits.
  EXPECT_EQ(stage.ProcessProjectileHit(0, component()), 1) << "the flight's count so far";

  const Entity other = world.Place(Idle(world.Hero(TeamType::Blue, 520, 3)));
  ParameterComponent dead = world.World().Get<ParameterComponent>(other);
  // Only the local copy is set to zero hp and the placed unit stays alive, so the refusal must
  // come from the record passed in.
  dead.hp = 0;
  EXPECT_FALSE(stage.ProcessProjectileHit(0, component(), attacker, dead));
  world.Playback();
  // One component for four calls: the refused ones scheduled nothing.
  EXPECT_EQ(world.All<DamageComponent>().size(), 1u);
}

// Once the list holds maxHitCount units, the pass gives up and returns 0 instead of the list's
// length. The first call fills the single place and returns 1, the second returns 0. A limit of 0
// means no limit, as the penetration scenarios show.
TEST_P(HitList, AFullListMakesThePassReturnNothing) {
  const Entity shooter = world.Place(Idle(world.Shooter(TeamType::Red, 0)));
  const Entity target = world.Place(Idle(world.Hero(TeamType::Blue, 500, 2)));
  Projectile::InitParams params = Shot(world, shooter, target, ProjectileType::Damage);
  params.maxHitCount = 1;
  const Entity projectile = Projectile::Initialize(world.System(), params);
  ProjectileStage& stage = world.System().Projectiles();
  EXPECT_EQ(stage.ProcessProjectileHit(0, world.World().Get<ProjectileComponent>(projectile)), 1);
  EXPECT_EQ(stage.ProcessProjectileHit(0, world.World().Get<ProjectileComponent>(projectile)), 0);
}

INSTANTIATE_TEST_SUITE_P(Views, HitList, ::testing::Bool(), ViewName);

// ---- the projectile's own effects ----

struct EffectChanceCase {
  const char* name;
  // In percent. Below 1 the effect is added without a draw; otherwise it is added when the draw is
  // not above the chance, so 30 passes at 30 and 31 fails.
  int chance;
  std::optional<int> draw;  // the next NextInt (0, 100)
  bool added;
};

class ProjectileEffects : public ::testing::TestWithParam<EffectChanceCase> {};

TEST_P(ProjectileEffects, EachIsAddedByItsOwnChance) {
  const EffectChanceCase& c = GetParam();
  RulesWorld world;
  const Entity shooter = world.Place(Idle(world.Shooter(TeamType::Red, 0)));
  const Entity target = world.Place(Idle(world.Hero(TeamType::Blue, 500, 2)));
  Projectile::InitParams params = Shot(world, shooter, target, ProjectileType::Damage);
  StatusEffectData slow = Effect(StatusEffectType::DecMoveSpeed, 0.3f, 2.0f);
  slow.chance = c.chance;
  params.statusEffects = {slow};
  const Entity projectile = Projectile::Initialize(world.System(), params);
  // Has to come before the state is saved below, since it replaces the random state and would
  // otherwise spoil the count of draws.
  if (c.draw) skill_test::SetNextPercent(world.GetBattle(), *c.draw);
  const std::uint32_t before = world.GetBattle().RandomState();
  world.System().Projectiles().ProcessProjectileHit(0, world.World().Get<ProjectileComponent>(projectile));
  // Shows that a chance of 0 skips the random number altogether, while 100 still takes one
  // although its outcome is certain.
  EXPECT_EQ(DrawsBetween(before, world.GetBattle().RandomState()), c.chance >= 1 ? 1 : 0);
  // Read with no Playback before it, unlike the scheduled damage: the effect is on the target as
  // soon as the hit has been processed.
  const std::vector<StatusEffectData> effects = world.Effects(target);
  EXPECT_EQ(effects.size(), c.added ? 1u : 0u);
  if (c.added) {
    EXPECT_EQ(effects[0].type, StatusEffectType::DecMoveSpeed);
    // Two seconds at 20 ticks a second.
    EXPECT_EQ(effects[0].tick, 40);
  }
}

INSTANTIATE_TEST_SUITE_P(Chances, ProjectileEffects,
                         ::testing::Values(EffectChanceCase{"NoChanceAlwaysWithoutADraw", 0, std::nullopt, true},
                                           EffectChanceCase{"AHundredAlways", 100, 99, true},
                                           EffectChanceCase{"ThirtyAtThirty", 30, 30, true},
                                           EffectChanceCase{"ThirtyNotAtThirtyOne", 30, 31, false}),
                         [](const ::testing::TestParamInfo<EffectChanceCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- penetration ----

class Penetration : public RulesScenario {
 protected:
  // Launches a piercing shot at 50 units a tick, so the default distance of 600 takes 12 steps. A
  // range of 0 means no area around the shot, and a maxHitCount of 0 means no limit on hits.
  Entity Fire(int range, int maxHitCount, int dist = 600) {
    Projectile::InitParams params = Shot(world, _shooter, _aimedAt, ProjectileType::Damage);
    params.penetration = true;
    params.penetrationDist = dist;
    params.range = range;
    params.maxHitCount = maxHitCount;
    return Projectile::Initialize(world.System(), params);
  }
  void SetUp() override {
    _shooter = world.Place(Idle(world.Shooter(TeamType::Red, 0)));
    // Stands at 900, beyond the 600 a default shot flies, so a hit on it cannot come from the shot
    // passing by.
    _aimedAt = world.Place(Idle(world.Hero(TeamType::Blue, 900, 2)));
  }
  Entity _shooter;
  Entity _aimedAt;
};

// The end is the shooter's x plus the penetration distance, 600, and not the target's 900. The
// duration follows from the same distance: 600 / 50 = 12.
TEST_P(Penetration, FliesItsDistanceAlongTheShootersFacingWhateverItWasAimedAt) {
  const Entity projectile = Fire(40, 0);
  EXPECT_EQ(world.Flight(projectile).endPos.x, 600);
  EXPECT_EQ(world.projectiles.fired.at(0).duration, 12);
}

// Without a range there is no search around the shot; the pass takes the aimed-at unit itself,
// with no check of distance. After the first step the shot is at 50 and the unit at 900, and it is
// hit all the same.
TEST_P(Penetration, WithoutRangeItHitsItsAimedAtUnitAtItsFirstStepWhereverItIs) {
  Fire(0, 0);
  world.Advance();
  EXPECT_EQ(world.World().GetBuffer<HitTargetData>(world.Projectiles().at(0)).Length(), 1);
  world.Advance(11);
  ASSERT_EQ(world.projectiles.exploded.size(), 1u);
  // The later passes find the unit already listed and still return 1, so the end counts as a hit
  // and raises no miss.
  EXPECT_EQ(world.projectiles.exploded[0].hitCount, 1);
  EXPECT_TRUE(world.projectiles.missed.empty());
  world.Advance();
  EXPECT_EQ(DamageTo(world.log, _aimedAt).size(), 1u) << "once";
}

TEST_P(Penetration, WithRangeItHitsEveryEnemyItPassesOnce) {
  const Entity near = world.Place(Idle(world.Hero(TeamType::Blue, 100, 3)));
  const Entity middle = world.Place(Idle(world.Hero(TeamType::Blue, 320, 4)));
  const Entity far = world.Place(Idle(world.Hero(TeamType::Blue, 560, 5)));
  const Entity friendly = world.Place(Idle(world.Hero(TeamType::Red, 200, 6)));
  Fire(40, 0);
  std::vector<int> hitsByStep;
  for (int i = 0; i < 12; ++i) {
    world.Advance();
    // The twelfth Advance both ends the flight and removes the entity, so there is no list left to
    // read and the expected counts have eleven entries, not twelve.
    if (!world.Projectiles().empty()) {
      hitsByStep.push_back(world.World().GetBuffer<HitTargetData>(world.Projectiles().at(0)).Length());
    }
  }
  // Steps of 50 from 50: within 40 of 100 at 100, of 320 at 300 and 350, of 560 at 550 and 600.
  EXPECT_EQ(hitsByStep, (std::vector<int>{0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));
  ASSERT_EQ(world.projectiles.exploded.size(), 1u);
  EXPECT_EQ(world.projectiles.exploded[0].hitCount, 3);
  world.Advance();
  for (Entity unit : {near, middle, far}) EXPECT_EQ(DamageTo(world.log, unit).size(), 1u);
  // The friendly unit at 200 lies right on the line, so its side alone spares it. The aimed-at
  // unit stays 300 away from the shot's end, far outside the range of 40.
  EXPECT_TRUE(DamageTo(world.log, friendly).empty());
  EXPECT_TRUE(DamageTo(world.log, _aimedAt).empty()) << "never on its way";
}

// The units at 100 and 320 fill the two places, so the one at 560 is spared. On arrival the full
// list makes the pass return 0, and the flight is reported as a miss with a hit count of 0,
// although two units were hurt on the way.
TEST_P(Penetration, AListFilledOnTheWayCountsAsAMissAtTheEnd) {
  world.Place(Idle(world.Hero(TeamType::Blue, 100, 3)));
  world.Place(Idle(world.Hero(TeamType::Blue, 320, 4)));
  world.Place(Idle(world.Hero(TeamType::Blue, 560, 5)));
  Fire(40, 2);
  world.Advance(12);
  ASSERT_EQ(world.projectiles.exploded.size(), 1u);
  EXPECT_EQ(world.projectiles.exploded[0].hitCount, 0);
  EXPECT_EQ(world.projectiles.missed.size(), 1u);
  world.Advance();
  EXPECT_EQ(world.log.damaged.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Views, Penetration, ::testing::Bool(), ViewName);

// ---- areas of a shot, misses and the other kinds ----

class Arrival : public RulesScenario {
 protected:
  // The target stands 500 away, ten steps at the speed Shot sets and at that of the default shot,
  // so scenarios here count ten ticks to arrival and one more for the damage.
  void SetUp() override {
    shooter = world.Place(Idle(world.Shooter(TeamType::Red, 0)));
    target = world.Place(Idle(world.Hero(TeamType::Blue, 500, 2)));
  }
  Entity shooter;
  Entity target;
};

// Both shots are aimed at the same enemy at 500 and search 50 around their end. The type decides
// whom they reach: the heal finds the friend at 540, the damage finds the enemies at 500 and 460,
// and the one at 700 is out of reach of both.
TEST_P(Arrival, AnAreaShotHealsFriendsOrHitsEnemiesAroundItsEnd) {
  const Entity woundedFriend = world.Place(Idle(world.Hero(TeamType::Red, 540, 3)));
  const Entity enemyNearby = world.Place(Idle(world.Hero(TeamType::Blue, 460, 4)));
  const Entity enemyAway = world.Place(Idle(world.Hero(TeamType::Blue, 700, 5)));
  Projectile::InitParams heal = Shot(world, shooter, target, ProjectileType::Heal);
  heal.range = 50;
  heal.healData.amount = 30.0f;
  Projectile::Initialize(world.System(), heal);
  Projectile::InitParams hit = Shot(world, shooter, target, ProjectileType::Damage);
  hit.range = 50;
  Projectile::Initialize(world.System(), hit);
  ParameterComponent friendUnit = world.Get(woundedFriend);
  // Lowered while the shots are under way, so there is room for the 30 points of healing to show:
  // 500 becomes 530.
  friendUnit.hp = 500;
  world.Set(friendUnit);

  world.Advance(11);
  ASSERT_EQ(world.projectiles.exploded.size(), 2u);
  // The heal was created first and explodes first; events of one tick follow the order of creation
  // here.
  EXPECT_EQ(world.projectiles.exploded[0].hitCount, 1);
  EXPECT_EQ(world.projectiles.exploded[1].hitCount, 2);
  EXPECT_EQ(world.Hp(woundedFriend), 530);
  EXPECT_EQ(DamageTo(world.log, target).size(), 1u);
  EXPECT_EQ(DamageTo(world.log, enemyNearby).size(), 1u);
  EXPECT_TRUE(DamageTo(world.log, enemyAway).empty());
  EXPECT_TRUE(DamageTo(world.log, woundedFriend).empty());
}

// With its target gone the shot keeps the end it last had and its original duration: 4 ticks
// before and 6 after make the full 10. A miss raises both events, missed without a target and
// exploded with no hits.
TEST_P(Arrival, AShotAtAVanishedTargetFliesOnAndMisses) {
  world.System().Projectiles().ProcessRangeAttack(world.World().Get<ParameterComponent>(shooter),
                                                  world.World().Get<ParameterComponent>(target));
  world.Advance(4);
  world.World().DestroyEntity(target);
  world.Advance(6);
  ASSERT_EQ(world.projectiles.missed.size(), 1u);
  EXPECT_EQ(world.projectiles.missed[0].pos.x, 500) << "its last end";
  EXPECT_EQ(world.projectiles.missed[0].target, Entity::Null);
  ASSERT_EQ(world.projectiles.exploded.size(), 1u);
  EXPECT_EQ(world.projectiles.exploded[0].hitCount, 0);
}

TEST_P(Arrival, AShotAtAFallenTargetMisses) {
  world.System().Projectiles().ProcessRangeAttack(world.World().Get<ParameterComponent>(shooter),
                                                  world.World().Get<ParameterComponent>(target));
  ParameterComponent fallen = world.Get(target);
  // The unit falls before the shot's first step, so it is its zero hp, not its absence at launch,
  // that turns the arrival into a miss.
  fallen.hp = 0;
  world.Set(fallen);
  world.Advance(10);
  EXPECT_EQ(world.projectiles.missed.size(), 1u);
  EXPECT_EQ(world.projectiles.exploded.at(0).hitCount, 0);
}

// Damage needs an attacker. Without one the shot ends silently, with neither explosion nor miss,
// but the entity must still be removed or it would stay in the world.
TEST_P(Arrival, AShotOfAVanishedShooterComesToNothing) {
  world.System().Projectiles().ProcessRangeAttack(world.World().Get<ParameterComponent>(shooter),
                                                  world.World().Get<ParameterComponent>(target));
  world.World().DestroyEntity(shooter);
  world.Advance(11);
  EXPECT_TRUE(world.projectiles.exploded.empty());
  EXPECT_TRUE(world.projectiles.missed.empty());
  EXPECT_TRUE(world.log.damaged.empty());
  EXPECT_TRUE(world.Projectiles().empty());
}

// Landing hands over to an area entity instead of hitting. The area takes the shooter as its owner
// and keeps the shot's targeting filter; the launch is announced by a fired event, the landing by
// none.
TEST_P(Arrival, AnAoeShotLeavesItsAreaWhereItLandsAndRaisesNothing) {
  Projectile::InitParams bomb = Shot(world, shooter, target, ProjectileType::Aoe);
  bomb.aoeData.type = AoeType::TimeBomb;
  bomb.aoeData.range = 150;
  bomb.aoeData.keepTime = 1.5f;
  bomb.targetingFilter = TargetingFilter::Ground;
  Projectile::Initialize(world.System(), bomb);
  EXPECT_EQ(world.projectiles.fired.size(), 1u);
  world.Advance(10);
  const std::vector<AoeComponent> areas = world.All<AoeComponent>();
  ASSERT_EQ(areas.size(), 1u);
  // The area is read straight from the world, so its x has to be turned into the scenario's view
  // here.
  EXPECT_EQ(world.WorldX(areas[0].position.x), 500);
  EXPECT_EQ(areas[0].owner, shooter);
  // Ten ticks counted from 0 make 9 the landing tick, and a keepTime of 1.5 seconds adds 30 ticks.
  EXPECT_EQ(areas[0].endTick, 9 + 30);
  EXPECT_EQ(areas[0].targetingFilter, TargetingFilter::Ground);
  EXPECT_TRUE(world.projectiles.exploded.empty());
  EXPECT_TRUE(world.projectiles.missed.empty());
  world.Advance();
  EXPECT_TRUE(world.log.damaged.empty()) << "the area strikes at its end, not the shot";
}

// A dummy is aimed at a point and carries no hit. It raises no fired event at launch and no
// explosion at the end, just the miss at its point.
TEST_P(Arrival, ADummyFliesToItsPointAndOnlyMissesThere) {
  SkillData skill;
  skill.id = 1;
  // The stage expects simulation coordinates, so the scenario's 400 is converted first; otherwise
  // the mirrored run would aim at the wrong side.
  world.System().Projectiles().CreateDummySkillProjectile(world.World().Get<ParameterComponent>(shooter),
                                                          Int3(world.WorldX(400), 0, 0), skill);
  EXPECT_TRUE(world.projectiles.fired.empty());
  const Entity dummy = world.Projectiles().at(0);
  EXPECT_EQ(world.Flight(dummy).endPos.x, 400);
  // Five world units a second are 25 simulation units a tick, and 400 / 25 = 16.
  EXPECT_EQ(world.Flight(dummy).duration, 16) << "400 at the skill art's 5 a second";
  world.Advance(16);
  ASSERT_EQ(world.projectiles.missed.size(), 1u);
  EXPECT_EQ(world.projectiles.missed[0].pos.x, 400);
  EXPECT_TRUE(world.projectiles.exploded.empty());
  world.Advance();
  EXPECT_TRUE(world.log.damaged.empty());
}

INSTANTIATE_TEST_SUITE_P(Views, Arrival, ::testing::Bool(), ViewName);

// ---- skill shots ----

TEST(SkillProjectile, TakesTheSkillsArtDistanceAndFilterAndTheProjectilesNumbers) {
  RulesWorld world;
  ParameterComponent archer = Idle(world.Shooter(TeamType::Red, 0));
  archer.targetingFilter = TargetingFilter::All;
  const Entity shooter = world.Place(archer);
  const Entity target = world.Place(Idle(world.Hero(TeamType::Blue, 500, 2)));
  SkillData skill;
  skill.id = 1;
  // Shorter than the 500 to the target, so the end point shows which of the two distances a
  // piercing shot uses.
  skill.dist = 300;
  ProjectileData data;
  data.type = ProjectileType::Damage;
  data.hitRange = 40;
  data.maxHitCount = 3;
  data.penetration = true;
  data.damageData = {1.2f, 1.4f, 0.0f};
  data.statusEffects = SharedList<StatusEffectData>({Effect(StatusEffectType::Stun, 0.0f, 1.0f)});
  world.System().Projectiles().CreateSkillProjectile(world.World().Get<ParameterComponent>(shooter),
                                                     world.World().Get<ParameterComponent>(target), skill, 2, data);
  const Entity projectile = world.Projectiles().at(0);
  const ProjectileComponent p = world.Flight(projectile);
  EXPECT_EQ(p.skill, 1);
  // The 2 passed beside the skill, which numbers the projectile and is kept apart from the skill's
  // id.
  EXPECT_EQ(p.index, 2);
  EXPECT_EQ(p.range, 40);
  EXPECT_EQ(p.maxHitCount, 3);
  EXPECT_TRUE(p.penetration);
  EXPECT_FALSE(p.isDefaultAttack);
  EXPECT_EQ(p.endPos.x, 300) << "the skill's dist along the facing";
  EXPECT_EQ(p.duration, 12) << "300 at 5 a second";
  EXPECT_EQ(p.targetingFilter, TargetingFilter::All) << "the shooter's, the skill having none";
  EXPECT_EQ(world.World().GetBuffer<StatusEffectData>(projectile).Length(), 1);

  // Once the skill has a filter of its own, it takes precedence over the shooter's All.
  skill.targetingFilter = TargetingFilter::Air;
  world.System().Projectiles().CreateSkillProjectile(world.World().Get<ParameterComponent>(shooter),
                                                     world.World().Get<ParameterComponent>(target), skill, 0, data);
  EXPECT_EQ(world.World().Get<ProjectileComponent>(world.Projectiles().at(1)).targetingFilter, TargetingFilter::Air);

  // This type has no projectile entry in the timing table. The call then adds nothing, and the
  // count stays at the two made above.
  const Entity plain = world.Place(Idle(world.Shooter(TeamType::Red, 0, 7, kPlainShooter)));
  world.System().Projectiles().CreateSkillProjectile(world.World().Get<ParameterComponent>(plain),
                                                     world.World().Get<ParameterComponent>(target), skill, 0, data);
  EXPECT_EQ(world.Projectiles().size(), 2u) << "no art, no projectile";
}

// A skill without art of its own borrows skill 1's; only the default attack (skill 0) flies the
// default shot. Balance data from the server may give a hero skill ids past the four art slots.
struct ArtCase {
  const char* name;
  int casterType;
  int skill;
  int duration;  // of a pierce over 300 at the art's speed; 0: no projectile
};

class SkillProjectileArt : public ::testing::TestWithParam<ArtCase> {};

// Sends a piercing shot and a dummy for the same skill, so both ways of creating a projectile must
// agree on whether there is art. The melee caster, whose one art belongs to skill 1, gets the same
// 12 ticks for skills 1, 2 and 7 and nothing for its default attack.
TEST_P(SkillProjectileArt, FallsBackToSkillOnesArt) {
  const ArtCase& c = GetParam();
  RulesWorld world;
  ParameterComponent caster = Idle(world.Hero(TeamType::Red, 0));
  caster.type = c.casterType;
  const Entity shooter = world.Place(caster);
  const Entity target = world.Place(Idle(world.Hero(TeamType::Blue, 500, 2)));
  SkillData skill;
  skill.id = c.skill;
  skill.dist = 300;
  ProjectileData data;
  data.type = ProjectileType::Damage;
  data.penetration = true;
  world.System().Projectiles().CreateSkillProjectile(world.World().Get<ParameterComponent>(shooter),
                                                     world.World().Get<ParameterComponent>(target), skill, 0, data);
  world.System().Projectiles().CreateDummySkillProjectile(world.World().Get<ParameterComponent>(shooter),
                                                          Int3(500, 0, 0), skill);
  // In creation order, so index 0 is the shot, whose duration is checked, and index 1 the dummy.
  const std::vector<Entity> projectiles = world.Projectiles();
  if (c.duration == 0) {
    EXPECT_TRUE(projectiles.empty());
    return;
  }
  ASSERT_EQ(projectiles.size(), 2u) << "the skill's shot and its dummy";
  EXPECT_EQ(world.Flight(projectiles[0]).duration, c.duration);
  EXPECT_EQ(world.Flight(projectiles[0]).skill, c.skill);
}

// Skill 1's art flies at 5 (12 ticks), the default shot at 10 (6 ticks).
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillProjectileArt,
    ::testing::Values(ArtCase{"MeleeSkillOne", kMeleeCaster, 1, 12}, ArtCase{"MeleeSkillTwo", kMeleeCaster, 2, 12},
                      ArtCase{"MeleeSkillPastTheSlots", kMeleeCaster, 7, 12},
                      ArtCase{"MeleeDefaultAttack", kMeleeCaster, 0, 0},
                      ArtCase{"ShooterSkillPastTheSlots", kShooter, 7, 6},
                      ArtCase{"ShooterDefaultAttack", kShooter, 0, 6}, ArtCase{"NoArtAtAll", kMelee, 7, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the picture ----

ProjectileComponent Picture(ProjectileType type, int duration, int range = 0, bool penetration = false) {
  ProjectileComponent component;
  component.type = type;
  component.duration = duration;
  component.range = range;
  component.penetration = penetration;
  return component;
}

// The picture runs on frame time, not on ticks. It turns the flight's duration into seconds, 10 /
// 20 = 0.5, and places itself by the share of that time gone by.
TEST(ProjectilePicture, ArcsOverTheLineForTheFlightsLengthAndWaitsWithTheBattle) {
  Projectile picture(eng::Vector3(0.0f, 1.0f, 0.0f), eng::Vector3(10.0f, 1.0f, 0.0f), 2.0f);
  const ProjectileComponent flight = Picture(ProjectileType::Damage, 10);  // half a second at 20 a second
  EXPECT_FALSE(picture.Advance(0.1f, 20, true, flight, std::nullopt)) << "waits while the step exchange does";
  // A waiting frame is dropped, not saved up, so the picture does not jump ahead when the battle
  // goes on.
  EXPECT_EQ(picture.Elapsed(), 0.0f);

  const auto half = picture.Advance(0.25f, 20, false, flight, std::nullopt);
  ASSERT_TRUE(half);
  EXPECT_FLOAT_EQ(half->position.x, 5.0f);
  // A quarter of a second is half the flight: x is 5 of 10, and the arc adds its full height of 2
  // to the line's 1. The shadow stays on the line at 1.
  EXPECT_FLOAT_EQ(half->position.y, 3.0f) << "the full height at the middle";
  EXPECT_FLOAT_EQ(half->shadow.y, 1.0f);
  EXPECT_FLOAT_EQ(half->heading.x, 10.0f);

  const auto late = picture.Advance(1.0f, 20, false, flight, std::nullopt);
  // 1.25 seconds have passed in a flight of 0.5, and the picture stops at its end instead of
  // flying past it.
  EXPECT_FLOAT_EQ(late->position.x, 10.0f);
  EXPECT_FLOAT_EQ(late->position.y, 1.0f);
}

// A bone position is given in the first three cases, but just the plain damage shot ends at it, at
// x 4. A dummy and a shot with a range keep the end they were built with, at 10. A time of 1
// second is well past the 4 ticks, so the position read is the end itself.
TEST(ProjectilePicture, FollowsTheTargetsBoneOnlyWhenItHomes) {
  const eng::Vector3 bone(4.0f, 2.0f, 0.0f);
  Projectile homing(eng::Vector3(0.0f, 0.0f, 0.0f), eng::Vector3(10.0f, 0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(homing.Advance(1.0f, 20, false, Picture(ProjectileType::Damage, 4), bone)->position.x, 4.0f);
  Projectile dummy(eng::Vector3(0.0f, 0.0f, 0.0f), eng::Vector3(10.0f, 0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(dummy.Advance(1.0f, 20, false, Picture(ProjectileType::Dummy, 4), bone)->position.x, 10.0f);
  Projectile area(eng::Vector3(0.0f, 0.0f, 0.0f), eng::Vector3(10.0f, 0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(area.Advance(1.0f, 20, false, Picture(ProjectileType::Damage, 4, 50), bone)->position.x, 10.0f);
  // A flight of no ticks takes one tick's time on the screen.
  Projectile instant(eng::Vector3(0.0f, 0.0f, 0.0f), eng::Vector3(10.0f, 0.0f, 0.0f), 0.0f);
  // One tick lasts 0.05 seconds, so 0.025 is half the way. Dividing by the flight's own zero
  // duration would give no usable share.
  EXPECT_FLOAT_EQ(instant.Advance(0.025f, 20, false, Picture(ProjectileType::Damage, 0), std::nullopt)->position.x,
                  5.0f);
}

// A piercing shot takes x from the simulated end, 600 / 100 = 6, but keeps the start's height of
// 1.5 and ignores the 40 there, so it flies level. A dummy ignores that end and uses the last
// point, 300 and 50, which gives 3 and 0.5.
TEST(ProjectilePicture, EndsLevelForAPiercingShotAtTheDummyPointForADummy) {
  const eng::Vector3 start(0.0f, 1.5f, 0.0f);
  const eng::Vector3 level = Projectile::VisualEnd(start, ProjectileType::Damage, true, Int3(600, 40, 0), Int3(9, 9, 9));
  EXPECT_FLOAT_EQ(level.x, 6.0f);
  EXPECT_FLOAT_EQ(level.y, 1.5f);
  const eng::Vector3 dummy = Projectile::VisualEnd(start, ProjectileType::Dummy, false, Int3(600, 0, 0), Int3(300, 50, 0));
  EXPECT_FLOAT_EQ(dummy.x, 3.0f);
  EXPECT_FLOAT_EQ(dummy.y, 0.5f);
}

}  // namespace
