/*
 * Times two parts of the battle simulation on a standing field of units: the target test between
 * every pair, and the hash of the whole battle state. Each benchmark builds a Field before its
 * timed loop and runs no battle tick, so all its iterations work on the same units. The Field
 * holds the units twice, as components in the world and as plain copies for the pair loop to walk.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleStateHash.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/UnitTags.h"

namespace {

// `count` heroes of both teams in one lane, each with a status-effect buffer of two entries.
struct Field {
  explicit Field(int count) : context(MakeSetup()) {
    ecs::World& world = context.EntityWorld();
    for (int i = 0; i < count; ++i) {
      ParameterComponent unit;
      unit.owner = world.CreateEntity();
      unit.unitType = UnitType::Hero;
      // Even indices are Red and odd ones Blue, so an even count gives two equal teams.
      unit.team = i % 2 == 0 ? TeamType::Red : TeamType::Blue;
      unit.orgDirection = unit.team == TeamType::Red ? 1.0f : -1.0f;
      unit.targetingFilter = TargetingFilter::All;
      // Spreads x over -1000 to 999 without random numbers: unit 0 stands at -1000, unit 1 at
      // -963, and unit 55 wraps round to -965. The first 2000 units all get different places.
      unit.position = {i * 37 % 2000 - 1000, 300, 0};
      unit.hp = 100;
      world.Add(unit.owner, unit);
      world.Add(unit.owner, HeroTag{});
      auto effects = world.AddBuffer<StatusEffectData>(unit.owner);
      effects.Add({.type = StatusEffectType::IncAttack, .value = 0.1f});
      effects.Add({.type = StatusEffectType::DecMoveSpeed, .value = 0.2f});
      units.push_back(unit);
    }
  }
  static BattleContext::Setup MakeSetup() {
    auto balance = std::make_shared<BalanceData>();
    balance->common.tickPerSecond = 20;
    return {.balanceData = balance};
  }

  BattleContext context;
  std::vector<ParameterComponent> units;
};

// Every unit tests every other, as a target search of one tick does.
void BM_CanBeAttackTargetAllPairs(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  const ecs::World& world = field.context.EntityWorld();
  for (auto _ : state) {
    int targets = 0;
    for (const ParameterComponent& a : field.units) {
      for (const ParameterComponent& b : field.units) targets += a.CanBeAttackTarget(world, b) ? 1 : 0;
    }
    benchmark::DoNotOptimize(targets);
  }
  // Counts pairs, a unit against itself included: 40 units make 1600 tests an iteration, 120 make
  // 14400.
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_CanBeAttackTargetAllPairs)->Arg(40)->Arg(120);

void BM_FullStateHash(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BattleStateHash::Compute(field.context));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullStateHash)->Arg(120)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
