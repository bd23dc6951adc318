/*
 * Plays full battles through the client harness and judges them by their outcome and by the totals
 * of the events they raise. A CombatRecord listens to a client's event bus and, after each frame,
 * scans the unit, damage, heal and hit groups for broken rules. It must be attached before the
 * battle starts, or the early events go uncounted. PlayedBattle runs one client with such a
 * record, while the lockstep test attaches one to each client of a relay. The tests then compare
 * the records with the end events, nexus hit points and tick hashes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/AttackHitComponent.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/harness/BattleHarness.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

// Whole battles played by the bot on both sides, through the same code as the battle screen, with
// the combat's books checked after every frame.
namespace {

using namespace battle_harness;

// What the combat did over a battle, and the first broken rule of its books.
struct CombatRecord {
  // The handlers capture this, so the record has to stay at one address for as long as it is
  // subscribed.
  explicit CombatRecord(HarnessClient& client) : _client(client) {
    EventBus& events = client.Context().Events();
    _subscriptions.push_back(events.damaged.Subscribe([this](const DamagedEventData& e) {
      ++damaged;
      // Counts damaged events that report no hit points left, whatever the unit, so a falling
      // nexus counts too.
      if (e.hp <= 0) ++kills;
    }));
    _subscriptions.push_back(events.attackStarted.Subscribe([this](const EntityEventData&) { ++attacks; }));
    _subscriptions.push_back(events.statusEffectAdded.Subscribe([this](const StatusEffectEventData&) { ++effects; }));
  }

  // After a frame: no living hero without hit points, and no task the tick has left behind.
  void Check() {
    // Once a frame has failed, later frames are skipped and its message survives to the end of the
    // test. If several rules fail in that one frame, the last one found is kept.
    if (!broken.empty()) return;
    BattleSystem& system = _client.System();
    ecs::World& world = _client.Context().EntityWorld();
    // The battle's tick is the one still to be played. With next at 50, a task for tick 50 is
    // merely waiting, while one for tick 49 should already have been consumed.
    const int next = _client.GetBattle().Tick();
    for (ecs::Entity entity : system.UnitGroup().Entities()) {
      const ParameterComponent unit = world.Get<ParameterComponent>(entity);
      // Limited to heroes because a nexus can legitimately stand at zero or below once the battle
      // is over.
      if (unit.unitType == UnitType::Hero && unit.hp < 1) Break("a hero without hit points is not marked dead", next);
    }
    for (ecs::Entity entity : system.DamageGroup().Entities()) {
      if (world.Get<DamageComponent>(entity).tick < next) Break("a damage item was left behind", next);
    }
    for (ecs::Entity entity : system.HealGroup().Entities()) {
      if (world.Get<HealComponent>(entity).tick < next) Break("a heal item was left behind", next);
    }
    for (ecs::Entity entity : system.AttackHitGroup().Entities()) {
      if (world.Get<AttackHitComponent>(entity).tick < next) Break("an attack hit was left behind", next);
    }
  }

  int damaged = 0;
  int kills = 0;
  int attacks = 0;
  int effects = 0;
  std::string broken;

 private:
  void Break(const std::string& what, int tick) { broken = what + " before tick " + std::to_string(tick); }

  HarnessClient& _client;
  std::vector<EventSubscription> _subscriptions;
};

// Reads the hit points from the nexus entity itself, so the entity must still exist after its
// fall. The result can be zero or negative.
int NexusHp(HarnessClient& client, TeamType team) {
  ecs::World& world = client.Context().EntityWorld();
  return world.Get<ParameterComponent>(ECSExtensions::FindNexus(world, team)).hp;
}

// Plays a single battle to its end on 50 ms frames, checking the books after every frame.
struct PlayedBattle {
  PlayedBattle(int seed, std::shared_ptr<const BalanceData> balance, std::uint64_t handSeed = 1)
      : client(std::make_unique<HarnessClient>(ClientSetup{.userId = "red", .balance = balance, .handSeed = handSeed})),
        record(*client) {
    Core::BattleInfo info = MakeBattleInfo("Dual", seed, true);
    client->Start(info);
    // Frames are only worth running in the Playing state, so the battle is put there if Start left
    // it in another.
    if (client->GetBattle().State() != BattleState::Playing) client->GetBattle().SetState(BattleState::Playing);
    // The cap is 20,000 frames of 50 ms, or 1,000,000 ms of clock time. A battle that never ends
    // leaves the loop there and shows up as IsDone() being false.
    for (int frame = 0; frame < 20'000 && !client->IsDone(); ++frame) {
      client->Clock().Advance(50);
      client->Frame(50);
      record.Check();
    }
  }
  // Declared before the record, which binds to it on construction, and so destroyed after it.
  // Being on the heap, the client keeps its address.
  std::unique_ptr<HarnessClient> client;
  CombatRecord record;
};

// Builds a balance with a chosen length and nexus strength, and no nexus actions. A nexusHp of
// zero or less keeps the hit points already in the data.
std::shared_ptr<const BalanceData> Dual(int battleTime, int nexusHp) {
  return ModifiedBalance([=](BalanceData& data) {
    data.dual.battleTime = battleTime;
    // Integer division: a battleTime of 40 gives 13, and 600 gives 200.
    data.dual.feverTime = battleTime / 3;
    data.dual.nexusActions = SharedList<NexusActionData>();
    // All eight entries are equal, so the same value comes out whichever one is read.
    if (nexusHp > 0) data.common.nexusHp = SharedList<int>(std::vector<int>(8, nexusHp));
  });
}

struct EndCase {
  const char* name;
  int battleTime;
  int nexusHp;  // 0: the document's
  // The expected way to end, which selects the set of checks in the test.
  bool nexusFalls;
};

class WholeBattle : public ::testing::TestWithParam<std::tuple<EndCase, int>> {};

TEST_P(WholeBattle, EndsByAFallenNexusOrTimeWithSoundBooks) {
  const auto& [c, seed] = GetParam();
  PlayedBattle battle(seed, Dual(c.battleTime, c.nexusHp));
  HarnessClient& client = *battle.client;
  ASSERT_FALSE(client.HasFailed()) << client.World().FailureReason();
  ASSERT_TRUE(client.IsDone());
  EXPECT_EQ(battle.record.broken, "");
  EXPECT_GT(battle.record.attacks, 0);
  EXPECT_GT(battle.record.damaged, 0);
  EXPECT_GT(battle.record.kills, 0);
  EXPECT_GT(battle.record.effects, 0);

  const int red = NexusHp(client, TeamType::Red);
  const int blue = NexusHp(client, TeamType::Blue);
  // Asserted rather than expected, because the next line indexes the first end event.
  ASSERT_EQ(client.Ends().size(), 1u);
  const int winner = client.Ends()[0].winner;
  if (c.nexusFalls) {
    EXPECT_TRUE(red <= 0 || blue <= 0);
    EXPECT_LT(client.GetBattle().Tick(), client.GetBattle().EndTick());
    // Red is looked at first: with red at -20 and blue at 300 Blue must win, and Blue is also
    // expected if both have fallen.
    EXPECT_EQ(winner, red <= 0 ? static_cast<int>(TeamType::Blue) : static_cast<int>(TeamType::Red));
  } else {
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
    // The end tick itself is played, and the counter then stands one past it.
    EXPECT_EQ(client.GetBattle().Tick(), client.GetBattle().EndTick() + 1);
    // On time the healthier nexus wins: 900 for red against 1200 for blue gives 1, and equal hit
    // points give None.
    const int expected = red > blue ? 0 : red < blue ? 1 : static_cast<int>(TeamType::None);
    EXPECT_EQ(winner, expected);
  }
  // The presentation's feed of the nexus hit points follows the nexus.
  EXPECT_EQ(client.GetBattle().GetHp(TeamType::Red), red);
  EXPECT_EQ(client.GetBattle().GetHp(TeamType::Blue), blue);
}

// Two endings times three seeds make six tests, with names such as nexusFalls_seed1.
INSTANTIATE_TEST_SUITE_P(Seeds, WholeBattle,
                         ::testing::Combine(::testing::Values(EndCase{"nexusFalls", 600, 600, true},
                                                              EndCase{"timeOver", 40, 0, false}),
                                            ::testing::Values(1, 2, 3)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_seed" +
                                  std::to_string(std::get<1>(info.param));
                         });

// All three battles share the balance and the default hand seed, so only the battle seed can set
// the third apart.
TEST(WholeBattles, TheSameSeedPlaysTheSameBattleAndAnotherSeedAnother) {
  const auto balance = Dual(60, 1500);
  PlayedBattle first(17, balance);
  PlayedBattle again(17, balance);
  PlayedBattle other(18, balance);
  EXPECT_EQ(first.client->TickHashes(), again.client->TickHashes());
  // An equal random state at the end shows that both runs also left the generator at the same
  // point.
  EXPECT_EQ(first.client->Ends()[0].randomState, again.client->Ends()[0].randomState);
  EXPECT_EQ(first.record.damaged, again.record.damaged);
  EXPECT_NE(first.client->TickHashes(), other.client->TickHashes());
}

// Two clients in lockstep through the fake server, each with its own team on the left: every rule
// must come out the same in the mirror image, tick by tick, to the end.
TEST(WholeBattles, TwoMirroredClientsAgreeOnEveryTickOfAWholeBattle) {
  const auto balance = Dual(90, 2500);
  FakeRelay relay({.latencyMs = 30, .jitterMs = 40, .seed = 21});
  HarnessClient& red = relay.AddClient({.userId = "red", .balance = balance, .handSeed = 3});
  HarnessClient& blue = relay.AddClient({.userId = "blue", .balance = balance, .handSeed = 4});
  // Each client simulates its own world, so each needs its own record, attached before the relay
  // starts.
  CombatRecord redRecord(red);
  CombatRecord blueRecord(blue);
  relay.Start(MakeBattleInfo("Dual", 31, false));
  relay.Run({{20}, {33}}, 900'000, [&] {
    redRecord.Check();
    blueRecord.Check();
  });

  ASSERT_FALSE(red.HasFailed()) << red.World().FailureReason();
  ASSERT_FALSE(blue.HasFailed()) << blue.World().FailureReason();
  EXPECT_TRUE(red.IsDone() && blue.IsDone());
  EXPECT_EQ(red.TickHashes().size(), blue.TickHashes().size());
  // Here -1 means that no tick differs. The lengths are compared separately, so a client that
  // stopped early is noticed too.
  EXPECT_EQ(FirstDifference(red.TickHashes(), blue.TickHashes()), -1);
  EXPECT_EQ(red.CorruptEvents() + blue.CorruptEvents(), 0);
  EXPECT_EQ(redRecord.broken, "");
  EXPECT_EQ(blueRecord.broken, "");
  EXPECT_GT(redRecord.kills, 0);
  EXPECT_EQ(redRecord.damaged, blueRecord.damaged);
  EXPECT_EQ(redRecord.kills, blueRecord.kills);
  ASSERT_EQ(red.Ends().size(), 1u);
  ASSERT_EQ(blue.Ends().size(), 1u);
  EXPECT_EQ(red.Ends()[0].winner, blue.Ends()[0].winner);
  // Compared by team and not by side: the mirror swaps left and right, but Red's nexus is Red's in
  // both worlds.
  EXPECT_EQ(NexusHp(red, TeamType::Red), NexusHp(blue, TeamType::Red));
  EXPECT_EQ(NexusHp(red, TeamType::Blue), NexusHp(blue, TeamType::Blue));
}

}  // namespace
