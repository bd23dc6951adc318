// Run: ./bench_battle_crowded [--benchmark_filter=...]. Each benchmark in a process of its own
// gives the peak RSS of just that battle (the counter is the process' peak so far).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/harness/BattleHarness.h"
#include "platform/ecs/World.h"

// A field held at a fixed number of living units, both sides alike, tick by tick as the game runs
// them (one tick a frame, the battle log listening): the median and the worst tick in CPU time. Fallen heroes
// are replaced at once, so the two sides keep meeting and fighting in the middle of the lanes.
namespace {

using namespace battle_harness;

// The thread's own CPU time: on a shared machine a tick's wall time also holds the time the thread
// waited for a core, which is no part of what the tick costs.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Bots that never play and nexus that hold out: the benchmark alone fills the field.
std::shared_ptr<const BalanceData> HeldField() {
  static const std::shared_ptr<const BalanceData> balance = ModifiedBalance([](BalanceData& data) {
    std::vector<int> hp = data.common.nexusHp.Items();
    for (int& value : hp) value *= 1000;
    data.common.nexusHp = SharedList<int>(std::move(hp));
    std::vector<BotData> bots = data.bots.Items();
    for (BotData& bot : bots) bot.thinkDelay = 100000.0f;
    data.bots = SharedList<BotData>(std::move(bots));
  });
  return balance;
}

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class HeldBattle {
 public:
  HeldBattle(int units, int seed)
      : _perSide(units / 2),
        _client({.userId = "red",
                 .balance = HeldField(),
                 .handSeed = static_cast<std::uint64_t>(seed),
                 .autoPlay = false,
                 // The tests' full-state hash is no part of a game's frame.
                 .hash = [](BattleContext&) { return std::uint64_t{0}; }}) {
    for (const CardData& card : HeldField()->cards) {
      if (card.category == CardCategory::Hero && !card.hidden && _cards.size() < 8) _cards.push_back(card.type);
    }
    _client.Start(MakeBattleInfo("Dual", seed, true));
    _client.GetBattle().SetState(BattleState::Playing);
    ecs::World& world = _client.Context().EntityWorld();
    for (ecs::Entity entity : world.CreateQuery(ecs::With<PlayerComponent>{}).Entities()) {
      _players.push_back(world.Get<PlayerComponent>(entity).playerNo);
    }
    _spawners = world.CreateQuery(ecs::With<SpawnerComponent>{});
  }

  // Orders the heroes each side lacks for the next tick, then runs one frame: the seconds of the
  // frame when a tick ran in it, else a negative number.
  double Frame() {
    TopUp();
    _client.Clock().Advance(50);
    const int before = _client.GetBattle().Tick();
    const double start = ThreadSeconds();
    _client.Frame(50);
    const double seconds = ThreadSeconds() - start;
    return _client.GetBattle().Tick() == before ? -1.0 : seconds;
  }

  // Living heroes, nexus left out.
  int Living() const {
    int living = 0;
    for (int count : _living) living += count;
    return living;
  }
  bool Running() const { return !_client.IsDone() && !_client.HasFailed(); }
  HarnessClient& Client() { return _client; }

 private:
  // Heroes still to come are the spawners waiting in the world: frames without a tick (before the
  // start, at a step boundary) must not order the same missing heroes again.
  void TopUp() {
    ecs::World& world = _client.Context().EntityWorld();
    _living.assign(_players.size(), 0);
    const auto countFor = [&](int playerNo) {
      for (std::size_t p = 0; p < _players.size(); ++p) _living[p] += playerNo == _players[p] ? 1 : 0;
    };
    for (ecs::Entity entity : _client.System().UnitGroup().Entities()) {
      const ParameterComponent& unit = world.Get<ParameterComponent>(entity);
      if (unit.unitType == UnitType::Hero && unit.hp >= 1) countFor(unit.playerNo);
    }
    for (ecs::Entity entity : _spawners.Entities()) countFor(world.Get<SpawnerComponent>(entity).playerNo);
    const int tick = _client.GetBattle().Tick();
    for (std::size_t p = 0; p < _players.size(); ++p) {
      for (int missing = _perSide - _living[p]; missing > 0; --missing) {
        SpawnerComponent spawner;
        spawner.tick = tick;
        spawner.playerNo = _players[p];
        spawner.id = ++_nextId;
        spawner.cardType = _cards[static_cast<std::size_t>(_nextId) % _cards.size()];
        spawner.level = 1;
        spawner.count = 1;
        spawner.useSkill = true;
        world.CreateEntity(spawner);
      }
    }
  }

  int _perSide;
  HarnessClient _client;
  std::vector<int> _cards;
  std::vector<int> _players;
  std::vector<int> _living;
  ecs::Query _spawners;
  int _nextId = 100000;
};

// One held battle per iteration: the ticks once the field is full, `ticks` of them at most.
void BM_CrowdedField(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  const int ticks = static_cast<int>(state.range(1));
  std::vector<double> all;
  int seed = 1;
  for (auto _ : state) {
    HeldBattle battle(units, seed++);
    std::vector<double> measured;
    double total = 0.0;
    for (int frame = 0; frame < ticks * 4 && static_cast<int>(measured.size()) < ticks && battle.Running(); ++frame) {
      const double seconds = battle.Frame();
      if (seconds < 0.0) continue;
      // Counted once both sides have stood at full strength.
      if (battle.Living() < units) {
        if (measured.empty()) continue;
      }
      measured.push_back(seconds);
      total += seconds;
    }
    state.SetIterationTime(total);
    all.insert(all.end(), measured.begin(), measured.end());
  }
  std::sort(all.begin(), all.end());
  state.counters["ticks"] = static_cast<double>(all.size());
  state.counters["median_us"] = all.empty() ? 0.0 : all[all.size() / 2] * 1e6;
  state.counters["p99_us"] = all.empty() ? 0.0 : all[all.size() * 99 / 100] * 1e6;
  state.counters["worst_us"] = all.empty() ? 0.0 : all.back() * 1e6;
  state.counters["peakRSS_MB"] = PeakRssMegabytes();
}

// Three minutes of 20 ticks a second at 50, 100 and 200 units; the longest is the battle whose log
// used to take the most memory.
BENCHMARK(BM_CrowdedField)
    ->Args({50, 3600})
    ->Args({100, 3600})
    ->Args({200, 3600})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
