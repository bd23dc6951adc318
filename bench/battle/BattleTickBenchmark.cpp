#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "battle/simulation/Battle.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/harness/BattleHarness.h"
#include "platform/ecs/World.h"

namespace {

using namespace battle_harness;

// Energy to spare and a high hero limit, so both bots keep the field full.
std::shared_ptr<const BalanceData> Crowded() {
  return ModifiedBalance([](BalanceData& data) {
    data.dual.startEnergy = 40;
    data.common.maxEnergy = 200;
    data.dual.energyChargeAmount = 6;
    data.dual.energyChargeFeverAmount = 8;
    data.common.maxSpawnableHero = 60;
    std::vector<BotData> bots = data.bots.Items();
    for (BotData& bot : bots) bot.thinkDelay = 0.2f;
    data.bots = SharedList<BotData>(bots);
  });
}

// One whole battle per iteration, up to its end or three minutes of ticks.
void RunBattles(benchmark::State& state, const std::shared_ptr<const BalanceData>& balance) {
  std::int64_t ticks = 0;
  std::size_t peakUnits = 0;
  // In place of the tests' full-state hash, which is not part of a game's tick: the unit count, from
  // the world's kept query (a new query every tick would sort the units' storage each time, and so
  // make the battle's own queries start over).
  ClientSetup setup{.balance = balance, .hash = [&peakUnits](BattleContext& context) {
                      const std::size_t units =
                          context.EntityWorld().SharedQuery(ecs::With<ParameterComponent>{}).Count();
                      peakUnits = std::max(peakUnits, units);
                      return std::uint64_t{0};
                    }};
  int seed = 1;
  for (auto _ : state) {
    setup.handSeed = static_cast<std::uint64_t>(seed);
    ClientSetup copy = setup;
    auto client = RunSingle(MakeBattleInfo("Dual", seed++, true), {50}, 3600, copy);
    ticks += client->GetBattle().Tick();
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  // Battle seconds played per second of one core: how many times faster than a game plays them.
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(ticks) / balance->common.tickPerSecond,
                                                    benchmark::Counter::kIsRate);
  state.counters["ticks"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
  state.counters["peakUnits"] = static_cast<double>(peakUnits);
}

void BM_BattleTicks_BuiltIn(benchmark::State& state) { RunBattles(state, BuiltInBalance()); }
void BM_BattleTicks_Crowded(benchmark::State& state) { RunBattles(state, Crowded()); }

BENCHMARK(BM_BattleTicks_BuiltIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleTicks_Crowded)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
