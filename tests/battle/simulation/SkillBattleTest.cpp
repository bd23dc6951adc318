#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/harness/BattleHarness.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

// Whole battles of the bot against itself in which every hero of the balance document that has
// skills takes part, run by two clients in lockstep: both must agree on the full-state hash at
// every tick, and every such hero must have started a skill.
namespace {

using namespace battle_harness;

bool HasSkills(const CardData& card) { return card.category == CardCategory::Hero && !card.hero.skills.empty(); }

// Heroes a deck may hold, and the hidden ones that come from waves, summons and transformations.
std::vector<int> SkilledHeroes(bool hidden) {
  std::vector<int> types;
  for (const CardData& card : BuiltInBalance()->cards) {
    if (HasSkills(card) && card.hidden == hidden) types.push_back(card.type);
  }
  return types;
}

int TypeOf(const std::string& key) {
  for (const CardData& card : BuiltInBalance()->cards) {
    if (card.key == key) return card.type;
  }
  throw std::invalid_argument("no card " + key);
}

// Cards come faster, so that every card of a deck is played a few times within the battle. The
// cooperative first wave brings every hidden hero with skills, once each.
std::shared_ptr<const BalanceData> SkillBalance() {
  static const auto balance = ModifiedBalance([](BalanceData& data) {
    data.dual.battleTime = 100;
    data.dual.feverTime = 40;
    data.dual.energyChargeTime = 1;
    data.coop.energyChargeTime = 1;
    // Sturdier nexus, so that a Dual battle runs its whole time and every card gets its turn.
    std::vector<int> nexusHp(data.common.nexusHp.begin(), data.common.nexusHp.end());
    for (int& hp : nexusHp) hp *= 4;
    data.common.nexusHp = SharedList<int>(std::move(nexusHp));
    std::vector<CoopWaveData> waves(data.coop.waves.begin(), data.coop.waves.end());
    std::vector<CoopSpawnerData> spawners;
    for (int type : SkilledHeroes(true)) {
      CoopSpawnerData spawner;
      spawner.type = type;
      spawner.level = 3;
      spawner.spawnDelay = 4.0f;
      spawner.maxSpawnCount = 1;
      spawners.push_back(spawner);
    }
    waves[0].normalSpawners = SharedList<CoopSpawnerData>(spawners);
    waves[0].normalSpawnCount = static_cast<int>(spawners.size());
    data.coop.waves = SharedList<CoopWaveData>(std::move(waves));
  });
  return balance;
}

struct SkillBattle {
  std::string type;
  int seed;
  std::uint64_t handSeed;
  std::vector<int> redDeck;
  std::vector<int> otherDeck;  // of the other player: Blue in a Dual battle, the partner in a Coop one
};

// The skilled heroes in decks of eight, each deck on both sides of a Dual battle; the last deck
// with the goblins (whose skill wants a kill, which the weak first wave gives) in a cooperative
// battle whose first wave brings the hidden heroes.
std::vector<SkillBattle> SkillBattles() {
  const std::vector<int> heroes = SkilledHeroes(false);
  std::vector<std::vector<int>> decks;
  for (std::size_t i = 0; i < heroes.size(); i += 8) {
    decks.emplace_back(heroes.begin() + static_cast<std::ptrdiff_t>(i),
                       heroes.begin() + static_cast<std::ptrdiff_t>(std::min(heroes.size(), i + 8)));
  }
  std::vector<SkillBattle> battles;
  for (std::size_t i = 0; i + 1 < decks.size(); i += 2) {
    battles.push_back({"Dual", 101 + static_cast<int>(i), 3, decks[i], decks[i + 1]});
    battles.push_back({"Dual", 202 + static_cast<int>(i), 5, decks[i + 1], decks[i]});
  }
  std::vector<int> coopDeck = decks.size() % 2 == 1 ? decks.back() : std::vector<int>{};
  coopDeck.push_back(TypeOf("GoblinGang"));
  battles.push_back({"Coop", 77, 3, coopDeck, coopDeck});
  return battles;
}

Core::BattleInfo WithDecks(Core::BattleInfo info, const std::vector<int>& red, const std::vector<int>& other) {
  std::vector<Core::BattlePlayerInfo> players(info.players.begin(), info.players.end());
  for (Core::BattlePlayerInfo& player : players) {
    std::vector<Tuple> cards;
    for (int type : player.userId == "red" ? red : other) cards.push_back({type, 5});
    player.cards = SharedList<Tuple>(std::move(cards));
  }
  info.players = SharedList<Core::BattlePlayerInfo>(std::move(players));
  return info;
}

TEST(SkillBattles, EverySkilledHeroCastsAndTwoClientsAgreeAtEveryTick) {
  std::set<int> cast;
  for (const SkillBattle& battle : SkillBattles()) {
    SCOPED_TRACE(battle.type + " " + std::to_string(battle.seed));
    const bool coop = battle.type == "Coop";
    FakeRelay relay({.latencyMs = 40, .jitterMs = 60, .seed = 9});
    HarnessClient& first = relay.AddClient({.userId = "red", .balance = SkillBalance(), .handSeed = battle.handSeed});
    HarnessClient& second = relay.AddClient(
        {.userId = coop ? "mate" : "blue", .balance = SkillBalance(), .handSeed = battle.handSeed + 1});
    relay.Start(WithDecks(MakeBattleInfo(battle.type, battle.seed, false), battle.redDeck, battle.otherDeck));
    ecs::World& world = first.Context().EntityWorld();
    EventSubscription started = first.Context().Events().skillStarted.Subscribe(
        [&](const SkillUseEventData& data) { cast.insert(world.Get<ParameterComponent>(data.entity).type); });
    int hits = 0;
    EventSubscription processed =
        first.Context().Events().skillHitProcessed.Subscribe([&](const HitEventData&) { ++hits; });

    relay.Run({{16, 17, 17}, {33}}, 120'000);

    EXPECT_FALSE(first.HasFailed()) << first.World().FailureReason();
    EXPECT_FALSE(second.HasFailed()) << second.World().FailureReason();
    EXPECT_GT(first.TickHashes().size(), 1000u);
    EXPECT_EQ(FirstDifference(first.TickHashes(), second.TickHashes()), -1);
    EXPECT_EQ(first.CorruptEvents(), 0);
    EXPECT_EQ(second.CorruptEvents(), 0);
    EXPECT_GT(hits, 0);
  }
  for (bool hidden : {false, true}) {
    for (int type : SkilledHeroes(hidden)) EXPECT_TRUE(cast.count(type)) << "hero " << type << " started no skill";
  }
}

}  // namespace
