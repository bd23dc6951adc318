// Run: ./bench_ecs [--benchmark_filter=...]. After the table it prints each measurement's ratio to
// its plain-vector baseline of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace {

struct Position {
  int x, y, z;
};
struct Health {
  int hp, maxHp;
};
// Has no data: its presence alone keeps an entity out of the queries built with Without<DeadTag>.
struct DeadTag {};
struct Damage {
  ecs::Entity target;
  int amount;
  int tick;
};

// A unit stage in small: every living unit moves one step and loses a point.
void FillWorld(ecs::World& world, int count) {
  for (int i = 0; i < count; ++i) {
    ecs::Entity e = world.CreateEntity(Position{i, 0, 0}, Health{100, 100});
    // Every fourth unit is dead, so of 256 entities the living query matches 192. The baseline
    // marks the same indices.
    if (i % 4 == 3) {
      world.Add<DeadTag>(e);
    }
  }
}

// Changes the components in place through the references ForEach hands out, with no lookup by
// entity. The item count includes the dead units, here and in the baseline, so the rates compare
// like with like.
void BM_QueryWalk(benchmark::State& state) {
  ecs::World world;
  FillWorld(world, static_cast<int>(state.range(0)));
  auto living = world.CreateQuery(ecs::With<Position, Health>{}, ecs::Without<DeadTag>{});
  for (auto _ : state) {
    living.ForEach<Position, Health>([](ecs::Entity, Position& p, Health& h) {
      p.x += 1;
      h.hp -= 1;
    });
    // Makes the compiler treat the writes as seen, so that it cannot drop them or merge them
    // across iterations.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same through a snapshot, copying each component out and back by entity.
void BM_SnapshotWalk(benchmark::State& state) {
  ecs::World world;
  FillWorld(world, static_cast<int>(state.range(0)));
  auto living = world.CreateQuery(ecs::With<Position, Health>{}, ecs::Without<DeadTag>{});
  for (auto _ : state) {
    for (ecs::Entity e : living.Entities()) {
      // The step changes only this local copy; the world sees it once Set writes it back.
      Position p = world.Get<Position>(e);
      p.x += 1;
      world.Set(e, p);
      Health h = world.Get<Health>(e);
      h.hp -= 1;
      world.Set(e, h);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor for both walks: position, health and the dead flag lie side by side in one vector, and
// the dead are skipped by a test in the loop instead of by a query.
void BM_QueryWalk_Baseline(benchmark::State& state) {
  struct Unit {
    Position position;
    Health health;
    bool dead;
  };
  std::vector<Unit> units;
  for (int i = 0; i < state.range(0); ++i) {
    units.push_back(Unit{{i, 0, 0}, {100, 100}, i % 4 == 3});
  }
  for (auto _ : state) {
    for (Unit& unit : units) {
      if (!unit.dead) {
        unit.position.x += 1;
        unit.health.hp -= 1;
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Only takes the list of entities and touches no component, which shows how much of the snapshot
// walk goes into the snapshot itself.
void BM_QuerySnapshot(benchmark::State& state) {
  ecs::World world;
  FillWorld(world, static_cast<int>(state.range(0)));
  auto living = world.CreateQuery(ecs::With<Position, Health>{}, ecs::Without<DeadTag>{});
  for (auto _ : state) {
    auto snapshot = living.Entities();
    benchmark::DoNotOptimize(snapshot.Size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One tick's worth of task entities: made through a buffer, then carried out and destroyed through
// another, as the damage stage does.
void BM_CommandPlayback(benchmark::State& state) {
  ecs::World world;
  ecs::Entity target = world.CreateEntity(Health{100, 100});
  auto damages = world.CreateQuery(ecs::With<Damage>{});
  ecs::CommandBuffer commands;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      // The entity returned by the buffer is used in the same buffer before any playback, so the
      // component is recorded for an entity still to be made.
      commands.Add(commands.CreateEntity(), Damage{target, i, 1});
    }
    // Has to come before the query is read: the recorded entities reach the world here.
    commands.Playback(world);
    for (ecs::Entity e : damages.Entities()) {
      commands.DestroyEntity(e);
    }
    // Carries out the destruction recorded in the loop above. The world is then back to the target
    // alone, so the next iteration again handles exactly `count` tasks instead of a growing
    // number.
    commands.Playback(world);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The two vectors play the parts of the buffer and the world. Clearing them keeps their capacity,
// so after the first iteration the loop no longer allocates.
void BM_CommandPlayback_Baseline(benchmark::State& state) {
  std::vector<Damage> pending;
  std::vector<Damage> damages;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      pending.push_back(Damage{ecs::Entity{1, 1}, i, 1});
    }
    damages.insert(damages.end(), pending.begin(), pending.end());
    pending.clear();
    benchmark::DoNotOptimize(damages.data());
    damages.clear();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_QueryWalk)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_SnapshotWalk)->Arg(256)->Arg(4096)->Arg(65536);
// A baseline needs the same sizes as the benchmark it belongs to, since the reporter pairs them by
// name and size.
BENCHMARK(BM_QueryWalk_Baseline)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_QuerySnapshot)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_CommandPlayback)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_CommandPlayback_Baseline)->Arg(64)->Arg(1024)->Arg(16384);

// Remembers each run's time so the ratios to the baselines can follow the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Keyed by the full name with its size; a later run of the same name replaces the earlier
      // one.
      _times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatios() const {
    for (const auto& [name, time] : _times) {
      // "BM_X_Baseline/N" is the baseline of "BM_X/N".
      std::size_t slash = name.find('/');
      std::string head = name.substr(0, slash);
      // A name without a slash has no size. The check is needed because substr throws when it is
      // given npos as its start.
      std::string tail = slash == std::string::npos ? "" : name.substr(slash);
      // A snapshot walk does the query walk's work.
      const std::string base = head == "BM_SnapshotWalk" ? "BM_QueryWalk" : head;
      // "BM_SnapshotWalk/256" looks up "BM_QueryWalk_Baseline/256". A baseline looks for a name
      // ending in "_Baseline_Baseline", finds none and so prints no line; neither does
      // BM_QuerySnapshot, which has no baseline.
      auto baseline = _times.find(base + "_Baseline" + tail);
      if (baseline != _times.end() && baseline->second > 0.0) {
        std::printf("%-32s %8.1fx baseline\n", name.c_str(), time / baseline->second);
      }
    }
  }

 private:
  std::map<std::string, double> _times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken out the flags it knows, so whatever is left is a mistyped option
  // and ends the program before a long run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Must follow the run, which fills the reporter's map.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
