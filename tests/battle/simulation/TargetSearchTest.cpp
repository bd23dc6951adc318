/*
 * Checks that the index-backed target searches give the same answers as their full-scan twins. A
 * seeded generator fills a small combat world and keeps changing it, and between batches of
 * changes the living units take turns as searcher, with the results of both routes compared, order
 * included. The same generator feeds the setup, the changes and the queries, so an added or
 * removed draw shifts everything after it. A second test places units near the two ends of the int
 * range, where distances wrap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "CombatFixture.h"
#include "battle/simulation/rules/Targeting.h"

// The searches that narrow the field through the unit index must answer exactly as the scans of
// every unit do, whatever happened to the field since the last search.
namespace {

using namespace combat_test;

// Keeps the list's order, so comparing two results also compares how they were sorted.
std::vector<Entity> Owners(const std::vector<ParameterComponent>& list) {
  std::vector<Entity> owners;
  for (const ParameterComponent& unit : list) owners.push_back(unit.owner);
  return owners;
}

// Entities stay in _units after they are destroyed. Drawing such a stale one turns that change
// into an Add, which refills the field.
class Field {
 public:
  explicit Field(std::uint32_t seed, int spread) : _random(seed), _spread(spread) {
    for (TeamType team : {TeamType::Red, TeamType::Blue}) _units.push_back(_world.Place(_world.Nexus(team, X())));
    for (int i = 0; i < 40; ++i) Add();
  }

  // One random change to the field, of the kinds the rules make between two searches.
  void Change() {
    ecs::World& world = _world.World();
    const Entity entity = _units[_random() % _units.size()];
    if (!world.Exists(entity)) return Add();
    ParameterComponent unit = world.Get<ParameterComponent>(entity);
    switch (_random() % 10) {
      case 0: return Add();
      case 1: world.DestroyEntity(entity); return;
      // Leaves a unit with no hp but without DeadTag; the next case does the reverse, tagging a
      // unit whose hp is untouched.
      case 2: unit.hp = 0; break;
      case 3: world.Add<DeadTag>(entity); return;
      case 4: unit.team = unit.team == TeamType::Red ? TeamType::Blue : TeamType::Red; break;
      case 5: unit.isAir = !unit.isAir; break;
      case 6: _world.Give(entity, Effect(_random() % 2 ? StatusEffectType::Stealth : StatusEffectType::Confuse)); return;
      case 7: unit.id = static_cast<int>(_random() % 6); break;
      // Rolls 8 and 9 both land here, so a move is twice as likely as any other single change.
      default: unit.position.x = X(); break;
    }
    // Reached by the cases that edited the local copy. Those that return have already acted on the
    // world, and writing the copy back after DestroyEntity would address an entity that is gone.
    world.Set(entity, unit);
  }

  // Every living unit as the searcher, every search both ways.
  void ExpectSameAnswers() {
    ecs::World& world = _world.World();
    Targeting targeting(_world.System());
    for (Entity entity : _world.System().UnitGroup().Entities()) {
      const ParameterComponent attacker = world.Get<ParameterComponent>(entity);
      ASSERT_EQ(targeting.FindAttackTarget(attacker), targeting.FindAttackTargetByScan(attacker));
      ASSERT_EQ(targeting.HasEnemyInDirection(attacker), targeting.HasEnemyInDirectionByScan(attacker));
      for (TargetType target : {TargetType::Enemy, TargetType::Friend}) {
        TargetQuery query;
        query.target = target;
        query.targetSort = _random() % 2 ? TargetSort::HighestHp : TargetSort::Default;
        query.targetingFilter = static_cast<TargetingFilter>(_random() % 16);
        query.checkForward = _random() % 2 == 0;
        query.checkCanBeAttackTarget = _random() % 2 == 0;
        query.pos = {X(), 0, 0};
        // Ranges from -20 to 379, so some queries carry a negative distance.
        query.dist = static_cast<int>(_random() % 400) - 20;
        const std::vector<Entity> listed = Owners(targeting.BuildTargets(attacker, query));
        std::vector<ParameterComponent> scanned;
        targeting.CollectByScan(attacker, query, scanned);
        // The scan collects in its own order, so it is sorted here by the rule expected of
        // BuildTargets: highest hp first when asked for, then UnitComparer. With hp limited to 0,
        // 500 or 1000, the tie-break is exercised often.
        std::stable_sort(scanned.begin(), scanned.end(), [&](const ParameterComponent& a, const ParameterComponent& b) {
          if (query.targetSort == TargetSort::HighestHp && a.hp != b.hp) return a.hp > b.hp;
          return BattleSystem::UnitComparer(a, b);
        });
        ASSERT_EQ(listed, Owners(scanned));
      }
    }
  }

 private:
  int X() {
    // Crowded: many units share an x, and some stand on the lane's ends.
    const int x = static_cast<int>(_random() % 41) * _spread - 20 * _spread;
    // With spread 5 the draw gives 41 places from -100 to 100; with spread 60 it runs from -1200
    // to 1200, and the clamp gathers whatever lies past a limit onto that limit.
    return std::clamp(x, CombatWorld::LaneLow, CombatWorld::LaneHigh);
  }
  void Add() {
    ParameterComponent unit = _world.Hero(_random() % 2 ? TeamType::Red : TeamType::Blue, X(),
                                          static_cast<int>(_random() % 6));
    unit.number = static_cast<int>(_random() % 2);
    unit.isAir = _random() % 4 == 0;
    unit.isBoss = _random() % 5 == 0;
    unit.targetingFilter = static_cast<TargetingFilter>(_random() % 16);
    unit.attackDist = static_cast<float>(_random() % 300);
    // Gives 0, 500 or 1000, so about a third of the added units start without hp.
    unit.hp = static_cast<int>(_random() % 3) * 500;
    _units.push_back(_world.Place(unit));
  }

  CombatWorld _world;
  std::mt19937 _random;
  int _spread;
  std::vector<Entity> _units;
};

TEST(TargetSearch, IndexedSearchesAnswerAsTheScansDoWhileTheFieldChanges) {
  for (int spread : {5, 60}) {
    Field field(static_cast<std::uint32_t>(spread), spread);
    for (int round = 0; round < 30; ++round) {
      for (int change = 0; change < 8; ++change) field.Change();
      // A failed ASSERT inside ExpectSameAnswers only leaves that function; this wrapper is what
      // ends the test at the first bad round.
      ASSERT_NO_FATAL_FAILURE(field.ExpectSameAnswers()) << "spread " << spread << " round " << round;
    }
  }
}

// Positions so far apart that distances wrap: the searches fall back on the scans.
TEST(TargetSearch, PositionsBeyondOrderingStillGiveTheScansAnswers) {
  CombatWorld world;
  const Entity red = world.Place(world.Hero(TeamType::Red, std::numeric_limits<int>::min() + 5));
  ParameterComponent blue = world.Hero(TeamType::Blue, std::numeric_limits<int>::max() - 5, 2);
  // Blue's x minus red's is 4294967285, which wraps to -11 in 32 bits and so falls within this
  // reach of 20.
  blue.attackDist = 20.0f;
  const Entity far = world.Place(blue);
  world.Place(world.Hero(TeamType::Blue, 0, 3));
  Targeting targeting(world.System());
  for (Entity entity : {red, far}) {
    const ParameterComponent attacker = world.World().Get<ParameterComponent>(entity);
    EXPECT_EQ(targeting.FindAttackTarget(attacker), targeting.FindAttackTargetByScan(attacker));
    EXPECT_EQ(targeting.HasEnemyInDirection(attacker), targeting.HasEnemyInDirectionByScan(attacker));
  }
  // The red unit 10 apart across the wrap is in the blue one's reach.
  EXPECT_EQ(targeting.FindAttackTarget(world.World().Get<ParameterComponent>(far)), red);
}

}  // namespace
