/*
 * Drives dashes one movement tick at a time on a hand-built battle and checks where the dasher
 * ends up, whom its pulses hurt and what its ending does. Each test builds a MoveData and hands it
 * to DashScene, which spawns the dasher and starts the dash through the Move action; Step is then
 * called with consecutive ticks from kStart. Positions, tags and status effects can be read
 * straight after a step, but damage items are deferred commands and appear only after Playback.
 * DrawCounter, where used, is made after the scene, so starting the dash is not counted.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "battle/simulation/rules/SkillActions.h"
#include "battle/simulation/rules/SkillMovement.h"
#include "foundation/events/EventBus.h"

namespace {

using skill_test::DrawCounter;
using skill_test::SkillFixture;

constexpr int kSkill = 1;
constexpr int kStart = 100;  // the tick of the dash's first movement

SkillActionData::MoveData Dash(int dist, float time) {
  SkillActionData::MoveData move;
  move.dist = dist;
  move.time = time;
  return move;
}

// A Red dasher at x 0 whose one skill dashes; the dash is started by the Move action.
struct DashScene {
  explicit DashScene(const SkillActionData::MoveData& move, float facing = 1.0f)
      : f({SkillFixture::HeroCard({SkillOf()})}),
        blasts(f.events().selfDestructed.Subscribe([this](const EntityEventData& d) { blown.push_back(d.entity); })) {
    ParameterComponent unit = f.Unit(TeamType::Red, 0);
    // Must be set before Spawn, which stores its own copy of the record; 1 sends the dash towards
    // +x and -1 towards -x.
    unit.orgDirection = facing;
    dasher = f.Spawn(unit);
    SkillActionData action;
    action.type = SkillAction::Move;
    action.target = SkillActionTargetType::Self;
    action.move = move;
    // EXPECT rather than ASSERT, because the fatal form returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(SkillActions(f.system).ProcessSkillAction_Move(dasher, kSkill, action));
  }

  static SkillData SkillOf() {
    SkillData skill;
    skill.id = kSkill;
    skill.target = TargetType::Enemy;
    skill.actions = SharedList<SkillActionData>(std::vector<SkillActionData>{});
    return skill;
  }

  // The rule object is built anew for each tick, so the progress of a dash has to be kept outside
  // it between steps.
  bool Step(int tick) { return SkillMovement(f.system).ProcessSkillMove(tick, dasher.owner); }
  ParameterComponent Enemy(int x) { return f.Spawn(f.Unit(TeamType::Blue, x)); }

  // The damage items made so far, by the tick of the pulse that made them.
  std::map<int, std::vector<ecs::Entity>> ItemsByPulse() {
    f.Playback();
    std::map<int, std::vector<ecs::Entity>> pulses;
    // An item is stamped one tick after its pulse, so tick 101 is filed under pulse 100. A pulse
    // that hit nobody gets no key, and targets keep the query's order, which the tests compare
    // too.
    for (const DamageComponent& item : f.All<DamageComponent>()) pulses[item.tick - 1].push_back(item.target);
    return pulses;
  }

  SkillFixture f;
  ParameterComponent dasher;
  // Declared before the subscription whose callback fills it, so it is built first and destroyed
  // last. The callback holds `this`, so a scene must stay where it was made.
  std::vector<ecs::Entity> blown;
  EventSubscription blasts;
};

TEST(Dash, MovesAtItsSpeedForItsTicksInsteadOfTheUnitsOwnTurn) {
  for (float facing : {1.0f, -1.0f}) {
    DashScene scene(Dash(500, 0.5f), facing);  // 10 world units a second: 100 a tick

    for (int k = 0; k < 5; ++k) {
      EXPECT_TRUE(scene.Step(kStart + k));
      // Read without a playback, as the step writes the position at once: 100 after the first
      // tick, 500 after the fifth, negated when facing left.
      EXPECT_EQ(scene.f.Get(scene.dasher).position.x, static_cast<int>(facing) * 100 * (k + 1));
    }
    EXPECT_FALSE(scene.Step(kStart + 5)) << "the dash is over";
    EXPECT_EQ(scene.f.Get(scene.dasher).position.x, static_cast<int>(facing) * 500);
  }
}

struct PulseCase {
  std::string name;
  // In seconds. Zero switches pulses off, while a positive value too short to fill a tick still
  // pulses.
  float hitInterval;
  std::vector<int> pulses;  // movement ticks (elapsed) that pulse
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// PulseCase; failures then show the case name instead of raw bytes.
void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }

class DashPulses : public ::testing::TestWithParam<PulseCase> {};

// A fresh enemy steps into reach before every movement tick; the dash does not move.
TEST_P(DashPulses, FallOnEveryIntervalAndHitEachEnemyOnce) {
  const PulseCase& c = GetParam();
  SkillActionData::MoveData move = Dash(0, 1.0f);  // 10 movement ticks
  move.hitInterval = c.hitInterval;
  move.damageRange = 50;
  move.damage = 1.5f;
  DashScene scene(move);
  std::vector<ecs::Entity> arrivals;
  const DrawCounter draws(scene.f.battle());

  for (int k = 0; k < 10; ++k) {
    arrivals.push_back(scene.Enemy(40).owner);
    EXPECT_TRUE(scene.Step(kStart + k));
  }

  EXPECT_EQ(draws.Count(), 0);
  std::map<int, std::vector<ecs::Entity>> expected;
  std::size_t hitSoFar = 0;
  // Each pulse hits those who arrived since the last one, as earlier arrivals were already hit.
  // With pulses 0, 3, 6 and 9, pulse 0 takes arrival 0, pulse 3 takes arrivals 1 to 3, and so on;
  // hitSoFar carries over between pulses.
  for (int pulse : c.pulses) {
    for (; hitSoFar <= static_cast<std::size_t>(pulse); ++hitSoFar) expected[kStart + pulse].push_back(arrivals[hitSoFar]);
  }
  EXPECT_EQ(scene.ItemsByPulse(), expected);
  for (const DamageComponent& item : scene.f.All<DamageComponent>()) {
    EXPECT_EQ(item.type, DamageType::Ranged);
    EXPECT_EQ(item.attacker, scene.dasher.owner);
    // Attack 100 times the damage rate 1.5.
    EXPECT_EQ(item.dmg, 150);
    EXPECT_EQ(item.skill, 0);
  }
}

// 10 ticks a second: 0.3 s is 3 ticks; 0.04 s rounds to no tick at all and pulses every tick.
INSTANTIATE_TEST_SUITE_P(Cases, DashPulses,
                         ::testing::Values(PulseCase{"EveryThreeTicks", 0.3f, {0, 3, 6, 9}},
                                           PulseCase{"EveryTick", 0.1f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                           PulseCase{"UnderHalfATick", 0.04f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                           PulseCase{"NoInterval", 0.0f, {}}),
                         [](const auto& info) { return info.param.name; });

// A plain TEST can share the name of the parameterized suite, because that one is registered under
// its prefix as Cases/DashPulses.
TEST(DashPulses, ACappedPulseLeavesTheRestForTheNext) {
  SkillActionData::MoveData move = Dash(0, 1.0f);
  move.hitInterval = 0.1f;
  move.damageRange = 50;
  move.damage = 1.0f;
  move.maxDamageTargetCount = 2;
  DashScene scene(move);
  std::vector<ecs::Entity> enemies;
  for (int x : {10, 20, 30, 40}) enemies.push_back(scene.Enemy(x).owner);

  scene.Step(kStart);
  scene.Step(kStart + 1);
  scene.Step(kStart + 2);

  // Two targets a pulse: x 10 and 20 first, then 30 and 40. The third step finds all four already
  // hit, so it must add no key.
  const std::map<int, std::vector<ecs::Entity>> expected{{kStart, {enemies[0], enemies[1]}},
                                                          {kStart + 1, {enemies[2], enemies[3]}}};
  EXPECT_EQ(scene.ItemsByPulse(), expected);
}

TEST(DashPulses, APushOnlyPulseStillDealsTheBareAttack) {
  SkillActionData::MoveData move = Dash(0, 1.0f);
  move.hitInterval = 0.5f;
  move.damageRange = 50;
  // The damage rate is left at its default, yet the enemy is both moved from 30 to 70 and hurt for
  // the full attack of 100.
  move.shoveDist = 40;
  DashScene scene(move);
  const ParameterComponent enemy = scene.Enemy(30);

  scene.Step(kStart);

  EXPECT_EQ(scene.f.Get(enemy).position.x, 70);
  scene.f.Playback();
  ASSERT_EQ(scene.f.All<DamageComponent>().size(), 1u);
  EXPECT_EQ(scene.f.All<DamageComponent>()[0].dmg, 100);
}

TEST(DashEnd, StandsForTheMoveDelayAndTakesItsEffect) {
  SkillActionData::MoveData move = Dash(300, 0.3f);  // 3 movement ticks
  move.statusEffect.type = StatusEffectType::Stun;
  move.statusEffect.keepTime = 1.0f;
  DashScene scene(move);

  // The dash ends within its third step, at tick 102, so the delay and the status effect are in
  // place without a further step.
  for (int k = 0; k < 3; ++k) scene.Step(kStart + k);

  const ParameterComponent after = scene.f.Get(scene.dasher);
  EXPECT_EQ(after.hp, 100);
  EXPECT_EQ(after.movableTick, kStart + 2 + 5) << "end tick + 0.5 s";
  EXPECT_EQ(after.position.x, 300);
  const auto effects = scene.f.world().GetBuffer<StatusEffectData>(scene.dasher.owner);
  ASSERT_EQ(effects.Length(), 1);
  EXPECT_EQ(effects[0].type, StatusEffectType::Stun);
  EXPECT_TRUE(scene.blown.empty());
}

struct BlastCase {
  std::string name;
  // Zero means no cap.
  int maxTarget;
  int shoveDist;
  // List those in reach first: damage items are matched to enemies by index. The reach includes
  // its edge, so 100 and -100 are hit and 101 is not.
  std::vector<int> enemyXs;  // in the dash's end reach of 100 unless beyond
  std::vector<int> enemyXsAfter;
  int damaged;
};

void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.name; }

class DashBlast : public ::testing::TestWithParam<BlastCase> {};

TEST_P(DashBlast, EndsTheDasherAndHitsTheEnemiesAround) {
  const BlastCase& c = GetParam();
  SkillActionData::MoveData move = Dash(0, 0.1f);  // one movement tick
  move.selfDestructRange = 100;
  move.selfDestructMinDamage = 1.0f;
  move.selfDestructMaxDamage = 3.0f;
  move.selfDestructMaxTarget = c.maxTarget;
  move.selfDestructShoveDist = c.shoveDist;
  DashScene scene(move);
  std::vector<ParameterComponent> enemies;
  for (int x : c.enemyXs) enemies.push_back(scene.Enemy(x));
  const DrawCounter draws(scene.f.battle());

  EXPECT_TRUE(scene.Step(kStart));

  // The rate is drawn separately for each target, and enemies out of reach or over the cap must
  // not use up a draw, as that would shift later random results.
  EXPECT_EQ(draws.Count(), c.damaged) << "one rate per enemy hit";
  const ParameterComponent after = scene.f.Get(scene.dasher);
  EXPECT_EQ(after.hp, 0);
  EXPECT_EQ(after.movableTick, kStart + 5);
  // The death tag and the event are there before the playback; only the damage items wait for it.
  EXPECT_TRUE(scene.f.world().Has<DeadTag>(scene.dasher.owner));
  EXPECT_EQ(scene.blown, std::vector<ecs::Entity>{scene.dasher.owner});
  for (std::size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(scene.f.Get(enemies[i]).position.x, c.enemyXsAfter[i]);
  scene.f.Playback();
  const std::vector<DamageComponent> items = scene.f.All<DamageComponent>();
  ASSERT_EQ(static_cast<int>(items.size()), c.damaged);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].target, enemies[i].owner);
    // Attack 100 times a rate from 1.0 up to, but not including, 3.0.
    EXPECT_GE(items[i].dmg, 100);
    EXPECT_LT(items[i].dmg, 300);
  }
}

// In the push case both enemies move by +30, from -50 to -20 and from 50 to 80: the shove follows
// the dasher's facing and does not drive them away from its centre.
INSTANTIATE_TEST_SUITE_P(Cases, DashBlast,
                         ::testing::Values(BlastCase{"NoEnemyInReach", 0, 0, {150}, {150}, 0},
                                           BlastCase{"EveryEnemyWithoutACap", 0, 0, {-100, 50, 100, 101}, {-100, 50, 100, 101}, 3},
                                           BlastCase{"CappedAtMaxTarget", 2, 0, {20, 40, 60}, {20, 40, 60}, 2},
                                           BlastCase{"PushedTheWayTheDasherFaces", 0, 30, {-50, 50}, {-20, 80}, 2}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
