/*
 * Runs units through single ticks of a CombatWorld and puts direct questions to the targeting
 * rules, to check how units walk, when they turn back, whom they attack and which units a target
 * list holds. Each suite runs twice, in a plain and in a mirrored world, with the same expected
 * numbers: positions are given and read in the plain view, where Red walks towards higher x.
 * Positions are whole numbers, 100 to a world unit, and a tick is 0.05 seconds. A placed unit does
 * not walk in its first tick, so a test that wants one step runs two ticks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "battle/simulation/rules/Targeting.h"
#include "battle/simulation/rules/UnitMovement.h"

namespace {

using namespace combat_test;

// ---- walking ----

struct WalkCase {
  const char* name;
  float moveSpeed;
  std::vector<StatusEffectData> effects;
  int step;  // simulation units in one tick
};

class Walking : public ::testing::TestWithParam<std::tuple<WalkCase, bool>> {};

TEST_P(Walking, OneTickStepFollowsSpeedEffects) {
  const auto& [c, mirrored] = GetParam();
  CombatWorld world(mirrored);
  ParameterComponent hero = world.Hero(TeamType::Red, 0);
  hero.moveSpeed = c.moveSpeed;
  const Entity unit = world.Place(hero);
  for (const StatusEffectData& effect : c.effects) world.Give(unit, effect, true);

  world.Step();  // a unit may move only after its movableTick (0)
  const int before = world.X(unit);
  world.Step();
  EXPECT_EQ(world.X(unit) - before, c.step);
}

// The speed factor is 1 plus the increases less the decreases and is held at 0 or above, so a unit
// slowed past a stop stands still and does not walk back. Haste: 1.5 × 1.5 × 0.05 is 11.25 units,
// rounded to 11. Haste with slow: 2.0 × 1.25 × 0.05 is 12.5 units. Confusion turns the sign, and
// -7.5 rounds to the even -8.
INSTANTIATE_TEST_SUITE_P(
    Speeds, Walking,
    ::testing::Combine(
        ::testing::Values(
            // 1.5 × 0.05 = 0.075 world units: 7.5 rounds to the even 8.
            WalkCase{"plain", 1.5f, {}, 8},
            WalkCase{"rush doubles", 1.5f, {Effect(StatusEffectType::Rush)}, 15},
            WalkCase{"haste", 1.5f, {Effect(StatusEffectType::IncMoveSpeed, 0.5f)}, 11},
            // 2.5 × 0.05 = 0.125: 12.5 rounds to the even 12.
            WalkCase{"haste and slow add up", 2.0f,
                     {Effect(StatusEffectType::IncMoveSpeed, 0.5f), Effect(StatusEffectType::DecMoveSpeed, 0.25f)},
                     12},
            WalkCase{"slowed to a stop", 1.5f,
                     {Effect(StatusEffectType::DecMoveSpeed, 0.6f), Effect(StatusEffectType::DecMoveSpeed, 0.4f)},
                     0},
            WalkCase{"slowed past a stop", 1.5f, {Effect(StatusEffectType::DecMoveSpeed, 1.5f)}, 0},
            WalkCase{"confused walks back", 1.5f, {Effect(StatusEffectType::Confuse)}, -8}),
        ::testing::Bool()),
    CaseAndViewName());

class Lanes : public MirroredScenario {};

TEST_P(Lanes, WalkerStopsOnTheLaneEndAheadAndFindsTargetsFromThere) {
  ParameterComponent hero = world.Hero(TeamType::Red, CombatWorld::LaneHigh - 5);
  hero.moveSpeed = 1.5f;
  const Entity unit = world.Place(hero);
  // A full step of 8 from LaneHigh - 5 would end 3 past the bound, so the walk is cut short there.
  world.Run(2);
  EXPECT_EQ(world.X(unit), CombatWorld::LaneHigh);
  UnitMovement movement(world.System());
  EXPECT_TRUE(movement.IsEndOfLane(world.World().Get<ParameterComponent>(unit)));

  // From the lane's end any distance ahead is in reach.
  const Entity far = world.Place(world.Hero(TeamType::Blue, CombatWorld::LaneHigh + 600, 2));
  // The lambda changes a copy of the component and Set stores it whole. Without notMoving the
  // enemy could walk towards the unit, and the test would no longer show a reach of 600 units.
  world.World().Set(far, [&] {
    ParameterComponent blue = world.World().Get<ParameterComponent>(far);
    blue.notMoving = true;
    return blue;
  }());
  world.Step();
  EXPECT_EQ(world.Get(unit).target, far);
  EXPECT_EQ(world.X(unit), CombatWorld::LaneHigh);
}

TEST_P(Lanes, TheBoundBehindAUnitIsNeverHeld) {
  ParameterComponent hero = world.Hero(TeamType::Red, CombatWorld::LaneLow - 100);
  hero.moveSpeed = 1.5f;
  const Entity unit = world.Place(hero);
  world.Run(2);
  // One step of 8 from 100 behind the bound. The unit is not pulled up to LaneLow, since the bound
  // it has to respect is the one ahead.
  EXPECT_EQ(world.X(unit), CombatWorld::LaneLow - 92);

  // A confused unit faces the other way, so its lane's end is the low bound.
  ParameterComponent confused = world.Hero(TeamType::Red, CombatWorld::LaneLow + 5, 2);
  confused.moveSpeed = 1.5f;
  const Entity back = world.Place(confused);
  world.Give(back, Effect(StatusEffectType::Confuse, 0.0f, 10.0f));
  // A step of 8 down from LaneLow + 5 would pass the bound by 3; for this unit it is the bound
  // ahead and stops it.
  world.Run(2);
  EXPECT_EQ(world.X(back), CombatWorld::LaneLow);
}

TEST_P(Lanes, AUnitWithAnUnknownLaneWalksByItsTeamsFirstLane) {
  ParameterComponent hero = world.Hero(TeamType::Red, CombatWorld::LaneHigh - 5);
  // No lane has this number, so the unit goes by its team's first lane and stops at the same
  // LaneHigh as before.
  hero.lane = 7;
  hero.moveSpeed = 1.5f;
  const Entity unit = world.Place(hero);
  world.Run(2);
  EXPECT_EQ(world.X(unit), CombatWorld::LaneHigh);
}

TEST_P(Lanes, ANexusAndANotMovingUnitNeverWalk) {
  const Entity nexus = world.Place(world.Nexus(TeamType::Red, -900));
  ParameterComponent tower = world.Hero(TeamType::Red, 0);
  tower.notMoving = true;
  const Entity still = world.Place(tower);
  world.Run(5);
  EXPECT_EQ(world.X(nexus), -900);
  EXPECT_EQ(world.X(still), 0);
}

INSTANTIATE_TEST_SUITE_P(Views, Lanes, ::testing::Bool(), ViewName);

// ---- turning back ----

class TurningBack : public MirroredScenario {
 protected:
  // A Red unit that walks towards its own side first, as a Back spawn does.
  Entity Backward(int x, float reach = 100.0f) {
    ParameterComponent hero = world.Hero(TeamType::Red, x, 1);
    hero.moveDirection = MoveDirectionType::Backward;
    // Both direction fields are set: one marks the unit as walking backward, the other is the way
    // it faces now, and turning back changes the latter to 1.
    hero.orgDirection = -1.0f;
    hero.attackDist = reach;
    hero.moveSpeed = 2.0f;
    return world.Place(hero);
  }
  Entity StillEnemy(int x, int id = 2) {
    ParameterComponent blue = world.Hero(TeamType::Blue, x, id);
    blue.notMoving = true;
    blue.attackDist = 0.0f;
    return world.Place(blue);
  }
};

TEST_P(TurningBack, WithNoEnemyAheadItTurnsAtTheEndOfItsFirstStep) {
  const Entity unit = Backward(0);
  StillEnemy(500);  // behind the walker: it faces -1
  // The first tick brings no step. In the second the unit steps to -10, has no enemy ahead and
  // turns, so the flag and the new direction appear with the step already taken.
  world.Run(2);
  const ParameterComponent walker = world.Get(unit);
  EXPECT_TRUE(walker.turned);
  EXPECT_EQ(walker.orgDirection, 1.0f);
  EXPECT_EQ(walker.position.x, -10);  // the step was taken before the turn
}

TEST_P(TurningBack, AnEnemyAheadKeepsItWalkingUntilTheLaneEndTurnsIt) {
  const Entity unit = Backward(CombatWorld::LaneLow + 15, 1.0f);
  StillEnemy(CombatWorld::LaneLow - 300);  // ahead of it, past the lane's end, out of reach
  // One step of 10 leaves it at LaneLow + 5, still short of the end. The next would pass the end
  // by 5, so it is cut to LaneLow, and the turn follows although the enemy is still ahead. The
  // reach of 1 keeps the walker from stopping to attack on the way.
  world.Run(2);
  EXPECT_FALSE(world.Get(unit).turned);
  world.Step();
  const ParameterComponent walker = world.Get(unit);
  EXPECT_EQ(walker.position.x, CombatWorld::LaneLow);
  EXPECT_TRUE(walker.turned);
  EXPECT_EQ(walker.orgDirection, 1.0f);
}

TEST_P(TurningBack, ANexusAheadDoesNotCountAsAnEnemy) {
  const Entity unit = Backward(0, 1.0f);
  // It stands ahead of the walker, which faces lower x, and still the unit turns as early as with
  // nothing ahead.
  world.Place(world.Nexus(TeamType::Blue, -800));
  world.Run(2);
  EXPECT_TRUE(world.Get(unit).turned);
}

TEST_P(TurningBack, ItTurnsOnlyOnce) {
  const Entity unit = Backward(0, 1.0f);
  // The walker turns near 0 and then crosses to the high end. Three more ticks there show that a
  // lane end does not turn it a second time.
  world.RunUntil([&] { return world.X(unit) == CombatWorld::LaneHigh; }, 2000);
  world.Run(3);
  const ParameterComponent walker = world.Get(unit);
  EXPECT_EQ(walker.position.x, CombatWorld::LaneHigh);
  EXPECT_EQ(walker.orgDirection, 1.0f);
}

TEST_P(TurningBack, AConfusedWalkerNeverTurns) {
  const Entity unit = Backward(0, 1.0f);
  // Without the confusion this unit, with no enemy ahead, would turn after its first step.
  world.Give(unit, Effect(StatusEffectType::Confuse, 0.0f, 10.0f));
  world.Run(5);
  const ParameterComponent walker = world.Get(unit);
  EXPECT_FALSE(walker.turned);
  EXPECT_GT(walker.position.x, 0);  // confused: it walks the other way
}

INSTANTIATE_TEST_SUITE_P(Views, TurningBack, ::testing::Bool(), ViewName);

// ---- attack targets ----

struct Candidate {
  // The defaults describe a living, visible ground hero of Blue, so a row names just what it is
  // about. The id is not used for a nexus.
  int x;
  int id = 2;
  bool nexus = false;
  TeamType team = TeamType::Blue;
  bool air = false;
  bool stealth = false;
  int hp = 1000;
};

struct TargetCase {
  const char* name;
  std::vector<Candidate> candidates;
  int chosen;  // index into candidates; -1 for none
  TargetingFilter filter = TargetingFilter::All;
};

class AttackTargets : public ::testing::TestWithParam<std::tuple<TargetCase, bool>> {};

TEST_P(AttackTargets, TheAttackerPicksByKindDistanceAndNumbers) {
  const auto& [c, mirrored] = GetParam();
  CombatWorld world(mirrored);
  ParameterComponent red = world.Hero(TeamType::Red, 0, 1);
  red.attackDist = 300.0f;
  red.targetingFilter = c.filter;
  const Entity attacker = world.Place(red);
  std::vector<Entity> placed;
  for (const Candidate& candidate : c.candidates) {
    ParameterComponent unit = candidate.nexus ? world.Nexus(candidate.team, candidate.x)
                                              : world.Hero(candidate.team, candidate.x, candidate.id);
    unit.isAir = candidate.air;
    unit.hp = candidate.hp;
    placed.push_back(world.Place(unit));
    if (candidate.stealth) world.Give(placed.back(), Effect(StatusEffectType::Stealth));
  }
  // FindAttackTarget just answers, while UpdateAttackTarget also reports a change. That is why one
  // log entry is expected after both calls, and none when there is no target before or after.
  const Entity expected = c.chosen < 0 ? Entity::Null : placed[static_cast<std::size_t>(c.chosen)];
  EXPECT_EQ(Targeting(world.System()).FindAttackTarget(world.World().Get<ParameterComponent>(attacker)), expected);

  EXPECT_EQ(Targeting(world.System()).UpdateAttackTarget(attacker), expected);
  if (expected.IsNull()) {
    EXPECT_TRUE(world.log.targeting.empty());
  } else {
    ASSERT_EQ(world.log.targeting.size(), 1u);
    EXPECT_EQ(world.log.targeting[0].entity, attacker);
    EXPECT_EQ(world.log.targeting[0].target, expected);
  }
}

// Being a hero comes before distance, and distance before the smaller id: the hero at 250 beats
// the nexus at 50, and of two heroes at 150 id 3 beats id 8. A unit at the attacker's own x counts
// as ahead; one at -50 does not, although it is nearer than the one at 280. The reach is 300, so
// 301 is out.
INSTANTIATE_TEST_SUITE_P(
    Choice, AttackTargets,
    ::testing::Combine(
        ::testing::Values(
            TargetCase{"nearest", {{200, 5}, {100, 9}}, 1},
            TargetCase{"hero before a nearer nexus", {{50, 0, true}, {250, 4}}, 1},
            TargetCase{"nexus when alone", {{50, 0, true}}, 0},
            TargetCase{"equal distance smaller id", {{150, 8}, {150, 3}}, 1},
            TargetCase{"same x is not behind", {{0, 4}}, 0},
            TargetCase{"behind is left out", {{-50, 4}, {280, 6}}, 1},
            TargetCase{"out of reach", {{301, 4}}, -1},
            TargetCase{"own team", {{100, 4, false, TeamType::Red}}, -1},
            TargetCase{"dead", {{100, 4, false, TeamType::Blue, false, false, 0}}, -1},
            TargetCase{"hidden", {{100, 4, false, TeamType::Blue, false, true}, {200, 6}}, 1},
            TargetCase{"air needs the air bit",
                       {{100, 4, false, TeamType::Blue, true}, {200, 6}},
                       1,
                       TargetingFilter::Ground | TargetingFilter::Nexus},
            TargetCase{"nexus needs the nexus bit", {{50, 0, true}}, -1,
                       TargetingFilter::Ground | TargetingFilter::Air}),
        ::testing::Bool()),
    CaseAndViewName());

class TargetKeeping : public MirroredScenario {};

TEST_P(TargetKeeping, AHeroTargetInReachIsKeptWhenANearerOneComes) {
  ParameterComponent red = world.Hero(TeamType::Red, 0);
  red.attackDist = 300.0f;
  const Entity attacker = world.Place(red);
  const Entity first = world.Place(world.Hero(TeamType::Blue, 250, 5));
  Targeting targeting(world.System());
  ASSERT_EQ(targeting.UpdateAttackTarget(attacker), first);
  // Nearer by 200, yet the target stays, and the log still holds just the first choice.
  world.Place(world.Hero(TeamType::Blue, 50, 2));
  EXPECT_EQ(targeting.UpdateAttackTarget(attacker), first);
  EXPECT_EQ(world.log.targeting.size(), 1u);
}

TEST_P(TargetKeeping, ANexusTargetGivesWayToAHeroComingIntoReach) {
  ParameterComponent red = world.Hero(TeamType::Red, 0);
  red.attackDist = 300.0f;
  const Entity attacker = world.Place(red);
  const Entity nexus = world.Place(world.Nexus(TeamType::Blue, 200));
  Targeting targeting(world.System());
  ASSERT_EQ(targeting.UpdateAttackTarget(attacker), nexus);
  // Farther than the nexus but still inside the reach of 300; a hero goes before a nexus even when
  // the nexus is already the target.
  const Entity hero = world.Place(world.Hero(TeamType::Blue, 290, 5));
  EXPECT_EQ(targeting.UpdateAttackTarget(attacker), hero);
}

TEST_P(TargetKeeping, ALostTargetIsReplacedOrClearedInTheSameUpdate) {
  ParameterComponent red = world.Hero(TeamType::Red, 0);
  red.attackDist = 300.0f;
  const Entity attacker = world.Place(red);
  const Entity target = world.Place(world.Hero(TeamType::Blue, 100, 5));
  const Entity other = world.Place(world.Hero(TeamType::Blue, 200, 6));
  Targeting targeting(world.System());
  ASSERT_EQ(targeting.UpdateAttackTarget(attacker), target);

  // Stealth hides the first target, so the same call that drops it picks the one at 200. When that
  // one is destroyed nobody is left and the target becomes null. The log then holds three changes:
  // first, second, null.
  world.Give(target, Effect(StatusEffectType::Stealth));
  EXPECT_EQ(targeting.UpdateAttackTarget(attacker), other);
  world.World().DestroyEntity(other);
  EXPECT_EQ(targeting.UpdateAttackTarget(attacker), Entity::Null);
  ASSERT_EQ(world.log.targeting.size(), 3u);
  EXPECT_EQ(world.log.targeting.back().target, Entity::Null);
}

TEST_P(TargetKeeping, AUnitWithATargetDoesNotWalkWhileItsAttackIsPending) {
  ParameterComponent red = world.Hero(TeamType::Red, 0);
  red.attackSpeed = 0.25f;  // one attack every 80 ticks
  const Entity attacker = world.Place(red);
  ParameterComponent blue = world.Hero(TeamType::Blue, 90, 2);
  blue.notMoving = true;
  blue.targetingFilter = TargetingFilter::None;
  world.Place(blue);
  // After 30 of the 80 ticks the second attack is still to come; the unit waits at 0 and does not
  // use the pause to walk.
  world.Run(30);
  EXPECT_EQ(world.X(attacker), 0);
  EXPECT_EQ(world.log.attackStarted.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Views, TargetKeeping, ::testing::Bool(), ViewName);

// ---- target lists ----

class TargetLists : public MirroredScenario {
 protected:
  // The stored component, whose x is in world coordinates, as the targeting rules take it.
  // world.Get gives x in the plain view instead, which in the mirrored run is a different number.
  ParameterComponent Current(Entity entity) { return world.World().Get<ParameterComponent>(entity); }
  std::vector<Entity> Owners(const std::vector<ParameterComponent>& list) {
    std::vector<Entity> owners;
    for (const ParameterComponent& unit : list) owners.push_back(unit.owner);
    return owners;
  }
  // The centre, pos, keeps its default here, and tests that need another one set it themselves.
  TargetQuery Query(TargetType target, int dist, bool checkForward = false) {
    TargetQuery query;
    query.target = target;
    query.targetingFilter = TargetingFilter::All;
    query.dist = dist;
    query.checkForward = checkForward;
    return query;
  }
};

TEST_P(TargetLists, SelfListsTheCasterAliveOrOnItsDeath) {
  ParameterComponent red = world.Hero(TeamType::Red, 0);
  red.hp = 0;
  const Entity caster = world.Place(red);
  Targeting targeting(world.System());
  TargetQuery query = Query(TargetType::Self, 0);
  query.usage = SkillUsage::OnDied;
  EXPECT_EQ(Owners(targeting.BuildTargets(Current(caster), query)), std::vector<Entity>{caster});
  query.usage = SkillUsage::OnDamage;
  EXPECT_TRUE(targeting.BuildTargets(Current(caster), query).empty());

  // The changed hit points stay in this local copy and are not written to the world: for Self the
  // list goes by the record passed in. 400 of 1000 is a rate of 0.4, which a limit of 0.4 still
  // admits and 0.39 does not.
  red = Current(caster);
  red.hp = 400;
  red.maxHp = 1000;
  query.condition = SkillCondition::LessThanHpRate;
  query.conditionValue = 0.4f;
  EXPECT_EQ(targeting.BuildTargets(red, query).size(), 1u);
  query.conditionValue = 0.39f;
  EXPECT_TRUE(targeting.BuildTargets(red, query).empty());
}

TEST_P(TargetLists, EnemiesWithinTheDistanceSortedByIdOrByHitPoints) {
  const Entity caster = world.Place(world.Hero(TeamType::Red, 0, 1));
  ParameterComponent a = world.Hero(TeamType::Blue, 150, 9);
  a.hp = 300;
  ParameterComponent b = world.Hero(TeamType::Blue, -100, 4);  // behind: listed without the forward check
  b.hp = 700;
  ParameterComponent c = world.Hero(TeamType::Blue, 210, 2);  // too far
  ParameterComponent d = world.Hero(TeamType::Blue, 200, 6);
  d.hp = 700;
  const Entity ea = world.Place(a);
  const Entity eb = world.Place(b);
  world.Place(c);
  const Entity ed = world.Place(d);
  world.Place(world.Hero(TeamType::Red, 50, 3));  // a friend

  Targeting targeting(world.System());
  TargetQuery query = Query(TargetType::Enemy, 200);
  query.pos = Current(caster).position;
  // Ids 4, 6 and 9 give b, d, a. Unit d stands at exactly 200 and is listed; c at 210 is not. The
  // order by hit points below comes out the same, because b and d tie at 700 and the smaller id
  // decides.
  EXPECT_EQ(Owners(targeting.BuildTargets(Current(caster), query)), (std::vector<Entity>{eb, ed, ea}));
  query.targetSort = TargetSort::HighestHp;
  EXPECT_EQ(Owners(targeting.BuildTargets(Current(caster), query)), (std::vector<Entity>{eb, ed, ea}));
  query.checkForward = true;
  EXPECT_EQ(Owners(targeting.BuildTargets(Current(caster), query)), (std::vector<Entity>{ed, ea}));
  query.condition = SkillCondition::LessThanHpRate;
  query.conditionValue = 0.5f;
  EXPECT_EQ(Owners(targeting.BuildTargets(Current(caster), query)), std::vector<Entity>{ea});
}

TEST_P(TargetLists, FriendsIncludeTheCasterAndItsNexusWithoutFilterTests) {
  const Entity caster = world.Place(world.Hero(TeamType::Red, 0, 3));
  const Entity nexus = world.Place(world.Nexus(TeamType::Red, -150));
  ParameterComponent flyer = world.Hero(TeamType::Red, 100, 2);
  flyer.isAir = true;
  const Entity air = world.Place(flyer);
  world.Place(world.Hero(TeamType::Blue, 50, 1));
  TargetQuery query = Query(TargetType::Friend, 200);
  query.targetingFilter = TargetingFilter::Ground;
  query.pos = Current(caster).position;
  // The flyer's id 2 comes before the caster's 3. The Ground filter would shut out both the flyer
  // and the nexus if it applied to friends.
  EXPECT_EQ(Owners(Targeting(world.System()).BuildTargets(Current(caster), query)),
            (std::vector<Entity>{nexus, air, caster}));
}

TEST_P(TargetLists, TheBossBitAsksForBosses) {
  const Entity caster = world.Place(world.Hero(TeamType::Red, 0));
  ParameterComponent boss = world.Hero(TeamType::Blue, 100, 5);
  boss.isBoss = true;
  const Entity bossEntity = world.Place(boss);
  world.Place(world.Hero(TeamType::Blue, 80, 6));
  TargetQuery query = Query(TargetType::Enemy, 200);
  // Adding the Boss bit narrows the list: All alone would admit the nearer hero too.
  query.targetingFilter = TargetingFilter::All | TargetingFilter::Boss;
  query.pos = Current(caster).position;
  EXPECT_EQ(Owners(Targeting(world.System()).BuildTargets(Current(caster), query)), std::vector<Entity>{bossEntity});
}

TEST_P(TargetLists, BeyondTheDistanceOnlyALaneEndReaches) {
  ParameterComponent red = world.Hero(TeamType::Red, 0);
  const Entity caster = world.Place(red);
  const Entity nexus = world.Place(world.Nexus(TeamType::Blue, 150));
  world.Place(world.Hero(TeamType::Blue, -500, 5));  // far behind the lane's end: never listed
  Targeting targeting(world.System());
  TargetQuery query = Query(TargetType::Enemy, 100);
  EXPECT_TRUE(targeting.BuildTargets(Current(caster), query).empty());

  // On the lane's end: ahead at any distance with the forward check; without it, the nexus within
  // the lane offset (2 world units) only.
  red = Current(caster);
  red.position.x = world.WorldX(CombatWorld::LaneHigh);
  world.World().Set(caster, red);
  ParameterComponent far = Current(nexus);
  far.position.x = world.WorldX(CombatWorld::LaneHigh + 200);
  // Candidates are taken from the world, so the moved nexus has to be stored; changing the local
  // copy alone would have no effect on the list.
  world.World().Set(nexus, far);
  query.pos = red.position;
  EXPECT_EQ(Owners(targeting.BuildTargets(red, query)), std::vector<Entity>{nexus});
  far.position.x = world.WorldX(CombatWorld::LaneHigh + 201);
  world.World().Set(nexus, far);
  // One unit more than the offset of 200 and the nexus drops out; the forward check brings it
  // back, as it sets no limit on the distance ahead.
  EXPECT_TRUE(targeting.BuildTargets(red, query).empty());
  query.checkForward = true;
  EXPECT_EQ(Owners(targeting.BuildTargets(red, query)), std::vector<Entity>{nexus});
}

TEST_P(TargetLists, TheListIsOneScratchListRefilledByEveryCall) {
  const Entity caster = world.Place(world.Hero(TeamType::Red, 0));
  const Entity blue = world.Place(world.Hero(TeamType::Blue, 50, 5));
  Targeting targeting(world.System());
  const auto& first = targeting.BuildTargets(Current(caster), Query(TargetType::Enemy, 100));
  ASSERT_EQ(Owners(first), std::vector<Entity>{blue});
  // The reference first still refers to the shared list, so this call replaces what it shows. A
  // caller that needs an earlier result must copy it before asking again.
  targeting.BuildTargets(Current(caster), Query(TargetType::Friend, 100));
  EXPECT_EQ(Owners(first), std::vector<Entity>{caster});
}

TEST_P(TargetLists, TheSkillFormTakesTheCastersFilterAndDropsTheForwardCheckForRangeSkills) {
  const Entity caster = world.Place(world.Hero(TeamType::Red, 0));
  const Entity behind = world.Place(world.Hero(TeamType::Blue, -50, 5));
  SkillData skill;
  skill.target = TargetType::Enemy;
  skill.dist = 100;
  Targeting targeting(world.System());
  // The query is made from the skill: without asRange the enemy at -50 is behind and left out;
  // with it the forward check is gone, and 50 is within the skill's 100.
  EXPECT_TRUE(targeting.BuildTargets(Current(caster), Current(caster).position, skill, false).empty());
  skill.asRange = true;
  EXPECT_EQ(Owners(targeting.BuildTargets(Current(caster), Current(caster).position, skill, false)),
            std::vector<Entity>{behind});
}

INSTANTIATE_TEST_SUITE_P(Views, TargetLists, ::testing::Bool(), ViewName);

}  // namespace
