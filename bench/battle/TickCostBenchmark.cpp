#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/harness/BattleHarness.h"

// What one tick costs, measured tick by tick through whole battles bot against bot, one tick per
// frame as the game runs them: the ticks per second the simulation manages, and the cost of a tick
// when the field is fullest as a share of a frame at 60 frames a second, the one tick a frame has to
// fit into. The ticks of a nearly empty field (a battle's first 100) are the baseline.
namespace {

using namespace battle_harness;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60.0;

// A battle that lasts its three minutes with full fields: energy three times as fast, quick bots,
// and nexus ten times as hard.
std::shared_ptr<const BalanceData> FullFields() {
  static const std::shared_ptr<const BalanceData> balance = ModifiedBalance([](BalanceData& data) {
    data.dual.energyChargeAmount = 3;
    data.dual.energyChargeFeverAmount = 3;
    std::vector<int> hp = data.common.nexusHp.Items();
    for (int& value : hp) value *= 10;
    data.common.nexusHp = SharedList<int>(std::move(hp));
    std::vector<BotData> bots = data.bots.Items();
    for (BotData& bot : bots) bot.thinkDelay = 0.5f;
    data.bots = SharedList<BotData>(std::move(bots));
  });
  return balance;
}

struct Run {
  std::vector<double> tickSeconds;  // the frame of each tick
  std::vector<int> units;           // living units (nexus included) after each tick
};

Run PlayBattle(const std::shared_ptr<const BalanceData>& balance, int seed) {
  // The tests' full-state hash is no part of a game's frame.
  HarnessClient client({.userId = "red",
                        .balance = balance,
                        .handSeed = static_cast<std::uint64_t>(seed),
                        .hash = [](BattleContext&) { return std::uint64_t{0}; }});
  client.Start(MakeBattleInfo("Dual", seed, true));
  client.GetBattle().SetState(BattleState::Playing);
  Run run;
  for (int frame = 0; frame < 20'000 && !client.IsDone(); ++frame) {
    client.Clock().Advance(50);
    const int before = client.GetBattle().Tick();
    const Clock::time_point start = Clock::now();
    client.Frame(50);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (client.GetBattle().Tick() == before) continue;
    run.tickSeconds.push_back(seconds);
    run.units.push_back(static_cast<int>(client.System().UnitGroup().Count()));
  }
  return run;
}

void Report(benchmark::State& state, const std::vector<Run>& runs) {
  double total = 0.0;
  std::size_t ticks = 0;
  int peak = 0;
  for (const Run& run : runs) {
    for (double s : run.tickSeconds) total += s;
    ticks += run.tickSeconds.size();
    for (int units : run.units) peak = std::max(peak, units);
  }
  // The ticks with the field at least 90 % as full as it ever was.
  double peakTotal = 0.0;
  double startTotal = 0.0;
  std::size_t peakTicks = 0;
  std::size_t startTicks = 0;
  for (const Run& run : runs) {
    for (std::size_t i = 0; i < run.tickSeconds.size(); ++i) {
      if (run.units[i] * 10 >= peak * 9) {
        peakTotal += run.tickSeconds[i];
        ++peakTicks;
      }
      if (i < 100) {
        startTotal += run.tickSeconds[i];
        ++startTicks;
      }
    }
  }
  const double peakTick = peakTicks ? peakTotal / static_cast<double>(peakTicks) : 0.0;
  const double startTick = startTicks ? startTotal / static_cast<double>(startTicks) : 0.0;
  state.counters["ticks"] = static_cast<double>(ticks) / static_cast<double>(runs.size());
  state.counters["ticks/s"] = total > 0.0 ? static_cast<double>(ticks) / total : 0.0;
  state.counters["peakUnits"] = peak;
  state.counters["peakTick_us"] = peakTick * 1e6;
  state.counters["peakTick_frame%"] = peakTick / kFrameSeconds * 100.0;
  state.counters["peak/startTick"] = startTick > 0.0 ? peakTick / startTick : 0.0;
}

void WholeBattles(benchmark::State& state, const std::shared_ptr<const BalanceData>& balance) {
  std::vector<Run> runs;
  int seed = 1;
  for (auto _ : state) {
    Run run = PlayBattle(balance, seed++);
    double seconds = 0.0;
    for (double s : run.tickSeconds) seconds += s;
    state.SetIterationTime(seconds);
    runs.push_back(std::move(run));
  }
  Report(state, runs);
}

void BM_TickCost_BuiltIn(benchmark::State& state) { WholeBattles(state, BuiltInBalance()); }
void BM_TickCost_FullFields(benchmark::State& state) { WholeBattles(state, FullFields()); }

BENCHMARK(BM_TickCost_BuiltIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TickCost_FullFields)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
