#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/BattleHarness.h"

// Every build must play the same battles: the full-state hash after each tick of a fixed set of
// battles is kept under golden/, and gcc and clang, optimised or not, sanitised or not, must all
// reproduce it. A change of the rules or of the built-in data that changes battles on purpose
// rewrites the files:
//   CARDLANE_UPDATE_GOLDEN=1 test_battle_simulation --gtest_filter='Golden*'
namespace {

using namespace battle_harness;

struct GoldenBattle {
  const char* type;
  int seed;
  int ticks;
};

const GoldenBattle kBattles[] = {
    {"Dual", 101, 1500}, {"Dual", 202, 1500}, {"Coop", 303, 1500}, {"Practice", 404, 1500}, {"Test", 505, 1500},
};

std::string GoldenPath(const GoldenBattle& battle) {
  return std::string(CARDLANE_SOURCE_DIR) + "/tests/battle/simulation/golden/" + battle.type + "-" +
         std::to_string(battle.seed) + ".txt";
}

std::vector<std::uint64_t> Play(const GoldenBattle& battle) {
  auto client = RunSingle(MakeBattleInfo(battle.type, battle.seed, true), {50}, battle.ticks,
                          {.handSeed = static_cast<std::uint64_t>(battle.seed)});
  EXPECT_FALSE(client->HasFailed()) << client->World().FailureReason();
  return client->TickHashes();
}

std::vector<std::uint64_t> Read(const std::string& path) {
  std::vector<std::uint64_t> hashes;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    hashes.push_back(std::strtoull(line.c_str(), nullptr, 16));
  }
  return hashes;
}

void Write(const std::string& path, const GoldenBattle& battle, const std::vector<std::uint64_t>& hashes) {
  std::ofstream out(path);
  out << "# " << battle.type << " battle, seed " << battle.seed << ", bot against bot: the full-state hash after each"
      << " of its first " << hashes.size() << " ticks\n";
  char text[24];
  for (std::uint64_t hash : hashes) {
    std::snprintf(text, sizeof text, "%016" PRIx64 "\n", hash);
    out << text;
  }
}

class Golden : public ::testing::TestWithParam<GoldenBattle> {};

TEST_P(Golden, EveryBuildPlaysTheSameBattleTickByTick) {
  const GoldenBattle& battle = GetParam();
  const std::vector<std::uint64_t> hashes = Play(battle);
  const std::string path = GoldenPath(battle);
  if (const char* update = std::getenv("CARDLANE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    Write(path, battle, hashes);
    GTEST_SKIP() << "rewrote " << path;
  }
  const std::vector<std::uint64_t> golden = Read(path);
  ASSERT_FALSE(golden.empty()) << path << " is missing; see the top of " << __FILE__;
  EXPECT_EQ(hashes.size(), golden.size());
  const int difference = FirstDifference(hashes, golden);
  EXPECT_EQ(difference, -1) << "the battle parts from " << path << " at tick " << difference;
}

INSTANTIATE_TEST_SUITE_P(Battles, Golden, ::testing::ValuesIn(kBattles), [](const auto& info) {
  return std::string(info.param.type) + std::to_string(info.param.seed);
});

}  // namespace
