#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/Battle.h"
#include "harness/BattleHarness.h"

// Whole battles of every type between two clients in lockstep through the fake relay and its
// faults, each to its end: the clients must agree on every tick's full state and on the end, and
// no tick may fail. A short set runs with the unit tests; the long one by hand:
//   test_battle_simulation --gtest_also_run_disabled_tests --gtest_filter='*LongSoak*'
namespace {

using namespace battle_harness;

struct FaultPreset {
  const char* name;
  RelayFaults faults;
  std::vector<FramePattern> patterns;
  bool reconnects = false;  // pushes get lost, and a reconnect every few seconds brings them back
};

const std::vector<FaultPreset>& Presets() {
  static const std::vector<FaultPreset> presets = {
      {"latency", {.latencyMs = 60}, {{16, 17, 17}, {33}}},
      {"reordering", {.latencyMs = 20, .jitterMs = 400}, {{16}, {50}}},
      {"droppedAnswers", {.latencyMs = 30, .dropAck = 0.5}, {{20}, {20}}},
      {"duplicatedPushes", {.latencyMs = 30, .jitterMs = 100, .duplicatePush = 0.5}, {{16}, {40, 10}}},
      {"slowFramesAgainstFastOnes", {.latencyMs = 80, .jitterMs = 80}, {{250, 10}, {5}}},
      {"lostPushesAndReconnects", {.latencyMs = 30, .dropPush = 0.2}, {{20}, {25}}, true},
  };
  return presets;
}

const char* const kTypes[] = {"Dual", "Coop", "Practice", "Test"};

// What one soak run saw.
struct Figures {
  int battles = 0;
  int desyncs = 0;
  int failures = 0;
  int unfinished = 0;
  std::int64_t ticks = 0;
  int longest = 0;
};

// One battle to its end; false with the reason in `problem` when the clients did not agree.
bool RunBattle(const std::string& type, int seed, const FaultPreset& preset,
               const std::shared_ptr<const BalanceData>& balance, Figures& figures, std::string& problem) {
  RelayFaults faults = preset.faults;
  faults.seed = static_cast<std::uint64_t>(seed) * 7919u + 1u;
  FakeRelay relay(faults);
  const std::string second = type == "Coop" ? "mate" : "blue";
  HarnessClient& a = relay.AddClient({.userId = "red", .balance = balance, .handSeed = static_cast<std::uint64_t>(seed)});
  HarnessClient& b =
      relay.AddClient({.userId = second, .balance = balance, .handSeed = static_cast<std::uint64_t>(seed) + 1000u});
  relay.Start(MakeBattleInfo(type, seed, false));
  std::int64_t nextReconnect = relay.Now() + 3000;
  relay.Run(preset.patterns, 3'600'000, [&] {
    if (!preset.reconnects || relay.Now() < nextReconnect) return;
    nextReconnect = relay.Now() + 3000;
    relay.Disconnect(1);
    relay.Reconnect(0);
    relay.Reconnect(1);
  });

  ++figures.battles;
  figures.ticks += static_cast<std::int64_t>(a.TickHashes().size());
  figures.longest = std::max(figures.longest, static_cast<int>(a.TickHashes().size()));
  const std::string where = type + " seed " + std::to_string(seed) + " " + preset.name + ": ";
  if (a.HasFailed() || b.HasFailed()) {
    ++figures.failures;
    problem = where + "a tick failed: " + (a.HasFailed() ? a.World().FailureReason() : b.World().FailureReason());
    return false;
  }
  if (!a.IsDone() || !b.IsDone()) {
    ++figures.unfinished;
    problem = where + "no end after " + std::to_string(a.TickHashes().size()) + " ticks";
    return false;
  }
  const int difference = FirstDifference(a.TickHashes(), b.TickHashes());
  if (difference >= 0 || a.TickHashes().size() != b.TickHashes().size() || a.CorruptEvents() + b.CorruptEvents() > 0) {
    ++figures.desyncs;
    problem = where + "the clients part at tick " + std::to_string(difference);
    return false;
  }
  if (a.Ends().size() != 1 || b.Ends().size() != 1 || a.Ends()[0].winner != b.Ends()[0].winner ||
      a.Ends()[0].randomState != b.Ends()[0].randomState || a.Ends()[0].wave != b.Ends()[0].wave ||
      a.Ends()[0].score != b.Ends()[0].score || a.Ends()[0].playTime != b.Ends()[0].playTime) {
    ++figures.desyncs;
    problem = where + "the clients report different ends";
    return false;
  }
  return true;
}

// Battles short enough for every build: a minute of Dual time, two cooperative waves with a
// waves' nexus that falls quickly.
std::shared_ptr<const BalanceData> ShortBattles() {
  static const std::shared_ptr<const BalanceData> balance = ModifiedBalance([](BalanceData& data) {
    data.dual.battleTime = 40;
    data.dual.feverTime = 10;
    std::vector<CoopWaveData> waves(data.coop.waves.begin(), data.coop.waves.begin() + 2);
    for (CoopWaveData& wave : waves) wave.blueNexusHp = 400;
    data.coop.waves = SharedList<CoopWaveData>(std::move(waves));
  });
  return balance;
}

struct SoakCase {
  std::string type;
  int seed;
  std::size_t preset;
};

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, BothClientsAgreeOnEveryTickToTheEnd) {
  const SoakCase& c = GetParam();
  Figures figures;
  std::string problem;
  EXPECT_TRUE(RunBattle(c.type, c.seed, Presets()[c.preset], ShortBattles(), figures, problem)) << problem;
}

std::vector<SoakCase> ShortCases() {
  std::vector<SoakCase> cases;
  int seed = 31;
  for (const char* type : kTypes) {
    // Every type meets every fault once across the set, two of them per type.
    for (std::size_t preset : {static_cast<std::size_t>(seed % 6), static_cast<std::size_t>((seed + 3) % 6)}) {
      cases.push_back({type, seed, preset});
    }
    seed += 1;
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Short, Soak, ::testing::ValuesIn(ShortCases()), [](const auto& info) {
  return info.param.type + std::to_string(info.param.seed) + "_" + Presets()[info.param.preset].name;
});

// The built-in battles at their full length: many seeds, every type, every fault.
TEST(LongSoak, DISABLED_ManySeedsEveryTypeEveryFault) {
  const int seeds = 12;
  Figures figures;
  std::vector<std::string> problems;
  const auto started = std::chrono::steady_clock::now();
  for (int seed = 1; seed <= seeds; ++seed) {
    for (const char* type : kTypes) {
      for (const FaultPreset& preset : Presets()) {
        std::string problem;
        if (!RunBattle(type, seed, preset, BuiltInBalance(), figures, problem)) problems.push_back(problem);
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "soak: %d battles (%d seeds x %zu types x %zu faults, two clients each), %lld ticks, longest %d ticks, "
      "%.1f s (%.0f ticks/s per client); %d desyncs, %d failed ticks, %d without an end\n",
      figures.battles, seeds, std::size(kTypes), Presets().size(), static_cast<long long>(figures.ticks),
      figures.longest, seconds, static_cast<double>(figures.ticks) / seconds, figures.desyncs, figures.failures,
      figures.unfinished);
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
