#include <gtest/gtest.h>

#include "battle/simulation/Battle.h"
#include "battle/simulation/harness/BattleHarness.h"

namespace {

using namespace battle_harness;

TEST(SingleBattle, BotAgainstBotPlaysToItsEnd) {
  auto client = RunSingle(MakeBattleInfo("Dual", 11, true), {50}, 5000);
  EXPECT_FALSE(client->HasFailed()) << client->World().FailureReason();
  EXPECT_EQ(client->GetBattle().State(), BattleState::Done);
  ASSERT_EQ(client->Ends().size(), 1u);
}

}  // namespace

namespace {

TEST(LockstepBattle, TwoClientsAgreeTickByTick) {
  FakeRelay relay;
  HarnessClient& red = relay.AddClient({.userId = "red", .handSeed = 1});
  HarnessClient& blue = relay.AddClient({.userId = "blue", .handSeed = 2});
  relay.Start(MakeBattleInfo("Dual", 5, false));
  relay.Run({{16, 17, 17}, {33}}, 400'000);
  EXPECT_TRUE(red.IsDone());
  EXPECT_TRUE(blue.IsDone());
  EXPECT_FALSE(red.HasFailed()) << red.World().FailureReason();
  EXPECT_EQ(FirstDifference(red.TickHashes(), blue.TickHashes()), -1);
  EXPECT_EQ(red.TickHashes().size(), blue.TickHashes().size());
  EXPECT_EQ(red.CorruptEvents(), 0);
}

}  // namespace
