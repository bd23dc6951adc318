/*
 * Plays seeded battles and compares their lists of tick hashes, so that a divergence is located at
 * the tick where it starts. Single battles go through RunSingle; relayed ones put two clients on a
 * FakeRelay that can delay, reorder, drop or repeat messages. A relayed battle adds its clients,
 * calls Start, then Run with one frame pattern per client and, in some tests, a callback that
 * interferes while the battle is under way. The checks read the clients afterwards, so the relay
 * that handed out the references to them has to stay alive until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/harness/BattleHarness.h"
#include "platform/ecs/World.h"

namespace {

using namespace battle_harness;

// A shorter Dual battle, so that the fault runs stay quick: 60 s with the fever in the last 20.
std::shared_ptr<const BalanceData> ShortDual() {
  // A static local: the balance is built on the first call and later calls return the same object,
  // so both clients and repeated runs play from identical numbers.
  static const auto balance = ModifiedBalance([](BalanceData& data) {
    data.dual.battleTime = 60;
    data.dual.feverTime = 20;
    data.dual.nexusActions = SharedList<NexusActionData>({{30.0f, 100}});
  });
  return balance;
}

// The relay is declared before the references because members are initialised in declaration order
// and both references come from relay.AddClient. Red is added first, which makes it index 0 and
// blue index 1 in calls such as Withhold(1), and frame patterns are given in the same order.
struct Pair {
  FakeRelay relay;
  HarnessClient& red;
  HarnessClient& blue;

  explicit Pair(RelayFaults faults, std::shared_ptr<const BalanceData> balance = ShortDual())
      : relay(faults),
        red(relay.AddClient({.userId = "red", .balance = balance, .handSeed = 1})),
        blue(relay.AddClient({.userId = "blue", .balance = balance, .handSeed = 2})) {}
};

// Checks the lengths as well as the entries: FirstDifference gives -1 for a short list that
// matches the start of a longer one, as the withheld-peer test relies on. Asking for more than
// zero ticks keeps two empty lists from passing as agreement.
void ExpectSameBattle(HarnessClient& a, HarnessClient& b) {
  EXPECT_FALSE(a.HasFailed()) << a.World().FailureReason();
  EXPECT_FALSE(b.HasFailed()) << b.World().FailureReason();
  EXPECT_GT(a.TickHashes().size(), 0u);
  EXPECT_EQ(a.TickHashes().size(), b.TickHashes().size());
  EXPECT_EQ(FirstDifference(a.TickHashes(), b.TickHashes()), -1);
  EXPECT_EQ(a.CorruptEvents(), 0);
  EXPECT_EQ(b.CorruptEvents(), 0);
}

TEST(SingleBattle, BotAgainstBotPlaysToItsEnd) {
  for (const char* type : {"Dual", "Practice", "Test"}) {
    SCOPED_TRACE(type);
    auto client = RunSingle(MakeBattleInfo(type, 11, true), {50}, 5000, {.balance = ShortDual()});
    EXPECT_FALSE(client->HasFailed()) << client->World().FailureReason();
    EXPECT_EQ(client->GetBattle().State(), BattleState::Done);
    ASSERT_EQ(client->Ends().size(), 1u);
    EXPECT_GT(client->GetBattle().Tick(), 0);
    EXPECT_EQ(client->Sent().aliveReports, 0);  // a single battle sends nothing
  }
}

TEST(SingleBattle, FramePacingNeverChangesTheBattle) {
  const Core::BattleInfo info = MakeBattleInfo("Dual", 23, true);
  // The first pattern supplies the reference for the others. {16, 17, 17} also adds up to 50 but
  // takes three frames, while {33, 250, 1, 1, 1} mixes one long frame with tiny ones, so equal
  // hashes mean that the steps do not depend on how time is cut into frames.
  const std::vector<FramePattern> patterns = {{50}, {16, 17, 17}, {100, 5}, {33, 250, 1, 1, 1}};
  std::vector<std::uint64_t> reference;
  for (const FramePattern& pattern : patterns) {
    SCOPED_TRACE(testing::PrintToString(pattern));
    auto client = RunSingle(info, pattern, 1500, {.balance = ShortDual()});
    if (reference.empty()) {
      reference = client->TickHashes();
      continue;
    }
    EXPECT_EQ(client->TickHashes().size(), reference.size());
    EXPECT_EQ(FirstDifference(client->TickHashes(), reference), -1);
  }
}

TEST(SingleBattle, TheSameSeedsGiveTheSameBattle) {
  const Core::BattleInfo info = MakeBattleInfo("Dual", 3, true);
  auto first = RunSingle(info, {50}, 600, {.balance = ShortDual(), .handSeed = 9});
  auto again = RunSingle(info, {50}, 600, {.balance = ShortDual(), .handSeed = 9});
  // The hand seed is the one thing that changes, from 9 to 10. The hashes must then differ, which
  // shows that the equality of the first two runs is not met by a hash that ignores the hands.
  auto otherHands = RunSingle(info, {50}, 600, {.balance = ShortDual(), .handSeed = 10});
  EXPECT_EQ(first->TickHashes(), again->TickHashes());
  EXPECT_NE(first->TickHashes(), otherHands->TickHashes());
}

// The name becomes part of the gtest name, so it must be unique in the table and hold just
// letters, digits or underscores. The patterns are one per client, red first.
struct FaultCase {
  std::string name;
  RelayFaults faults;
  std::vector<FramePattern> patterns;
};

class LockstepFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(LockstepFaults, TwoClientsAgreeTickByTickToTheEnd) {
  Pair pair(GetParam().faults);
  pair.relay.Start(MakeBattleInfo("Dual", 5, false));
  pair.relay.Run(GetParam().patterns, 600'000);
  EXPECT_TRUE(pair.red.IsDone());
  EXPECT_TRUE(pair.blue.IsDone());
  ExpectSameBattle(pair.red, pair.blue);
  EXPECT_EQ(pair.red.Ends().size(), 1u);
  ASSERT_EQ(pair.blue.Ends().size(), 1u);
  EXPECT_EQ(pair.red.Ends()[0].winner, pair.blue.Ends()[0].winner);
  // An equal winner could come from two different battles; an equal random state at the end shows
  // that the generators were still in step.
  EXPECT_EQ(pair.red.Ends()[0].randomState, pair.blue.Ends()[0].randomState);
  EXPECT_GT(pair.red.Sent().aliveReports, 0);
  // The faults did happen.
  const RelayFaults& faults = GetParam().faults;
  // Comparing two conditions checks both directions: a configured fault must have occurred, and
  // one left at zero must not have. With jitterMs at 400 the right side is true, so Reordered()
  // has to be at least 1.
  EXPECT_EQ(pair.relay.Reordered() > 0, faults.jitterMs > 0);
  EXPECT_EQ(pair.relay.DroppedAcks() > 0, faults.dropAck > 0);
  EXPECT_EQ(pair.relay.DuplicatedPushes() > 0, faults.duplicatePush > 0);
}

// In the last row red alternates frames of 250 and 10 while blue stays at 5, so blue gets 50
// frames during one long frame of red's.
const FaultCase kFaultCases[] = {
    {"latency", {.latencyMs = 60}, {{16, 17, 17}, {33}}},
    {"reordering", {.latencyMs = 20, .jitterMs = 400, .seed = 3}, {{16}, {50}}},
    {"droppedAnswers", {.latencyMs = 30, .dropAck = 0.5, .seed = 4}, {{20}, {20}}},
    {"duplicatedPushes", {.latencyMs = 30, .jitterMs = 100, .duplicatePush = 0.5, .seed = 5}, {{16}, {40, 10}}},
    {"slowFramesAgainstFastOnes", {.latencyMs = 80, .seed = 6}, {{250, 10}, {5}}},
};

INSTANTIATE_TEST_SUITE_P(Relay, LockstepFaults, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(LockstepBattle, EachClientSeesItsOwnTeamOnTheLeftYetTheHashesAgree) {
  Pair pair({});
  pair.relay.Start(MakeBattleInfo("Dual", 8, false));
  pair.relay.Run({{20}, {20}}, 10'000);
  auto redNexusX = [](HarnessClient& client) {
    ecs::World& world = client.Context().EntityWorld();
    return world.Get<ParameterComponent>(ECSExtensions::FindNexus(world, TeamType::Red)).position.x;
  };
  EXPECT_LT(redNexusX(pair.red), 0);
  // If red has its nexus at x = -8, blue must have that same nexus at 8. The hashes still have to
  // agree, so they cannot depend on the raw sign of x.
  EXPECT_EQ(redNexusX(pair.blue), -redNexusX(pair.red));
  ExpectSameBattle(pair.red, pair.blue);
}

TEST(LockstepBattle, AReconnectReplaysTheStepsThatWereMissed) {
  Pair pair({.latencyMs = 30, .dropPush = 0.2, .seed = 11});
  pair.relay.Start(MakeBattleInfo("Dual", 12, false));
  // Pushes are lost now and then, so a client stalls; a reconnect every few seconds brings it back.
  std::int64_t nextReconnect = pair.relay.Now() + 3000;
  pair.relay.Run({{20}, {25}}, 900'000, [&] {
    if (pair.relay.Now() < nextReconnect) return;
    // Counted from the moment of this reconnect, not from the planned one: a callback at 3010 puts
    // the next reconnect at 6010 or later.
    nextReconnect = pair.relay.Now() + 3000;
    pair.relay.Disconnect(1);
    // Red reconnects without a Disconnect before it and blue after one, so both ways of coming
    // back are covered.
    pair.relay.Reconnect(0);
    pair.relay.Reconnect(1);
  });
  EXPECT_GT(pair.relay.DroppedPushes(), 0);
  EXPECT_TRUE(pair.red.IsDone());
  EXPECT_TRUE(pair.blue.IsDone());
  ExpectSameBattle(pair.red, pair.blue);
  // Shows that the missed steps were replayed, and that the battle did not get to its end by
  // turning single.
  EXPECT_FALSE(pair.red.GetBattle().IsSingle());
}

TEST(LockstepBattle, AWithheldPeerTurnsTheBattleSingleAfterTheTokenTime) {
  Pair pair({});
  pair.relay.Start(MakeBattleInfo("Dual", 13, false));
  bool withheld = false;
  pair.relay.Run({{20}, {20}}, 900'000, [&] {
    // Several ticks may pass between two callbacks, hence >= and not ==; the flag keeps Withhold
    // to one call.
    if (!withheld && pair.blue.GetBattle().Tick() >= 400) {
      pair.relay.Withhold(1);
      withheld = true;
    }
  });
  HarnessClient& red = pair.red;
  EXPECT_TRUE(red.IsDone());
  EXPECT_FALSE(red.HasFailed()) << red.World().FailureReason();
  EXPECT_TRUE(red.GetBattle().IsSingle());
  EXPECT_EQ(pair.relay.SwitchesGranted(), 1);
  // Asked every second of the wait once it passed the token time, until the answer came.
  EXPECT_GE(red.Sent().switchRequests, 1);
  // The peer's player is the bot's now; ours is unchanged.
  ecs::World& world = red.Context().EntityWorld();
  EXPECT_TRUE(ECSExtensions::FindPlayer(world, 1).ai);
  // Up to where the peer stopped, both saw one battle.
  EXPECT_GT(red.TickHashes().size(), pair.blue.TickHashes().size());
  EXPECT_EQ(FirstDifference(red.TickHashes(), pair.blue.TickHashes()), -1);
}

TEST(LockstepBattle, ACorruptedRandomStateIsReportedOnceByEachClient) {
  Pair pair({});
  pair.relay.Start(MakeBattleInfo("Dual", 14, false));
  bool corrupted = false;
  pair.relay.Run({{20}, {20}}, 900'000, [&] {
    // Exactly 205, because the last check expects the first differing hash at index 205: entries 0
    // to 204 were recorded before the generator was replaced.
    if (!corrupted && pair.blue.GetBattle().Tick() == 205) {
      pair.blue.GetBattle().Random() = BattleRandom(0xDEADBEEFu);
      corrupted = true;
    }
  });
  for (HarnessClient* client : {&pair.red, &pair.blue}) {
    SCOPED_TRACE(client->UserId());
    EXPECT_TRUE(client->IsDone());
    EXPECT_FALSE(client->HasFailed()) << client->World().FailureReason();
    EXPECT_EQ(client->CorruptEvents(), 1);
    EXPECT_TRUE(client->GetBattle().Corrupted());
    ASSERT_EQ(client->Sent().corruptReports.size(), 1u);
    const std::vector<std::string>& logs = client->Sent().corruptReports[0];
    // front() and back() below need a non-empty list, so the test stops here if there is none. The
    // log must run from the start of the battle to the corruption itself.
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.front().find("\"category\":\"started\""), std::string::npos);
    EXPECT_NE(logs.back().find("\"category\":\"corrupted\""), std::string::npos);
  }
  EXPECT_EQ(FirstDifference(pair.red.TickHashes(), pair.blue.TickHashes()), 205);
}

// A hostile or broken peer sends a hero card due at the last tick there is: each client drops it
// alike, so the battle plays on exactly as if it had never been sent.
TEST(LockstepBattle, ACommandDueLaterThanAnyStepCanCarryIsDroppedByBothClients) {
  // Plays the same seeded battle with or without the extra command, so a difference between the
  // two results comes from the command alone. The Pair lives on the heap because its references
  // are tied to its own relay and would not follow a copy.
  auto play = [](bool hostile) {
    auto pair = std::make_unique<Pair>(RelayFaults{});
    pair->relay.Start(MakeBattleInfo("Dual", 15, false));
    bool sent = false;
    pair->relay.Run({{20}, {20}}, 900'000, [&] {
      Battle& battle = pair->blue.GetBattle();
      if (!hostile || sent || battle.Tick() < 205) return;
      const auto& cards = pair->blue.Context().Balance().Data().cards;
      // The balance must contain a hero card, since the iterator is dereferenced for its type.
      const auto hero = std::find_if(cards.begin(), cards.end(),
                                     [](const CardData& card) { return card.category == CardCategory::Hero; });
      Core::BattleCommand command;
      command.playerNo = battle.ControlPlayerNo();
      command.id = 1'000'000;
      command.type = hero->type;
      command.level = 1;
      // The largest int: no tick comes after it, and adding even 1 to it would overflow.
      command.tick = std::numeric_limits<int>::max();
      battle.CommandQueue().push_back(command);
      sent = true;
    });
    EXPECT_EQ(sent, hostile);
    return pair;
  };
  const auto clean = play(false);
  const auto attacked = play(true);
  EXPECT_TRUE(attacked->red.IsDone());
  EXPECT_TRUE(attacked->blue.IsDone());
  ExpectSameBattle(attacked->red, attacked->blue);
  // Red and blue agreeing is not enough, as the command could have changed both alike; the run
  // without it shows that nothing changed.
  EXPECT_EQ(FirstDifference(attacked->red.TickHashes(), clean->red.TickHashes()), -1);
  EXPECT_EQ(attacked->red.TickHashes().size(), clean->red.TickHashes().size());
}

TEST(LockstepBattle, CooperativeClientsAgreeTickByTick) {
  FakeRelay relay({.latencyMs = 40, .jitterMs = 60});
  HarnessClient& red = relay.AddClient({.userId = "red", .handSeed = 1});
  HarnessClient& mate = relay.AddClient({.userId = "mate", .handSeed = 2});
  relay.Start(MakeBattleInfo("Coop", 21, false));
  relay.Run({{16}, {33}}, 60'000);
  // The run is limited to 60'000 and no end is required, so the tick count shows that enough was
  // played for the comparison to mean something.
  EXPECT_GT(red.TickHashes().size(), 1000u);
  ExpectSameBattle(red, mate);
}

}  // namespace
