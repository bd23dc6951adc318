/*
 * Exercises a Battle held by a TestContext, which also owns the session whose clock and user id
 * the battle reads. Bind is the hub: it clears the old state, loads a BattleInfo and seeds the
 * generator, and the lookups, sides and random draws checked here answer from what it loaded. The
 * setters also work on an unbound battle, which several tests use. Time moves by hand through the
 * session's Advance, so expected times are exact sums. The last test registers a process-wide
 * current context and expects none to be registered when it starts.
 */
#include "battle/simulation/Battle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/simulation/BattleRandom.h"

namespace {

using namespace battle_test;

// A battle dirtied in every field that Bind resets.
void Dirty(Battle& battle) {
  battle.SetState(BattleState::Playing);
  // The tick has to be set before the wave and the card replacement below, because both record the
  // current tick. At 50 they leave a non-zero WaveStartTick and LastReplaceCardTick for Bind to
  // clear.
  battle.SetTick(50);
  battle.SetEndTick(900);
  battle.SetFeverStartTick(600);
  battle.SetWave(3);
  battle.SetScore(400);
  battle.SetIdSeed(12);
  battle.SetCorrupted(true);
  battle.SetIsSynchronizing(true);
  battle.IncReplaceCardCount();
  battle.UseCards().push_back(101);
  battle.AddCommand({0, 1, 101, 1, 0});
  battle.SetPlayerEnergy(2, 7);
  battle.SetHp(TeamType::Blue, 500);
  // A draw moves the generator away from its seeded state, so a Bind that did not reseed would
  // show.
  battle.NextInt(0, 10);
}

TEST(BattleBind, ResetsEveryFieldThenTakesTheInformation) {
  TestContext client;
  Battle& battle = client.battle();
  // The third player fills slot 2: MakePlayer falls back to the user id, so its name is "waves".
  // The second Bind brings two players and has nothing to write over that slot, so the checks on
  // Name(2) and energy 2 pass only if Bind clears it.
  std::vector<Core::BattlePlayerInfo> three = {MakePlayer("me", TeamType::Red), MakePlayer("mate", TeamType::Red),
                                               MakePlayer("waves", TeamType::Blue)};
  battle.Bind(MakeInfo("Coop", 99, three));
  Dirty(battle);

  battle.Bind(MakeInfo("Dual", 7));

  EXPECT_EQ(battle.State(), BattleState::None);
  EXPECT_EQ(battle.StartTime(), 0);
  EXPECT_EQ(battle.Tick(), 0);
  EXPECT_EQ(battle.EndTick(), 0);
  EXPECT_EQ(battle.FeverStartTick(), 0);
  EXPECT_EQ(battle.Wave(), 0);
  EXPECT_EQ(battle.WaveStartTick(), 0);
  EXPECT_EQ(battle.Score(), 0);
  EXPECT_EQ(battle.IdSeed(), 0);
  EXPECT_FALSE(battle.Corrupted());
  EXPECT_FALSE(battle.IsSynchronizing());
  EXPECT_EQ(battle.ElapsedFromSynchronizeStarTime(), 0);
  EXPECT_EQ(battle.ReplaceCardCount(), 0);
  EXPECT_EQ(battle.LastReplaceCardTick(), 0);
  EXPECT_TRUE(battle.UseCards().empty());
  EXPECT_TRUE(battle.CommandQueue().empty());
  EXPECT_EQ(battle.GetPlayerEnergy(2), 0);
  EXPECT_EQ(battle.GetHp(TeamType::Blue), 0);
  EXPECT_EQ(battle.Name(2).Value(), "");  // the Coop battle's third name is gone

  EXPECT_EQ(battle.Type(), BattleType::Dual);
  EXPECT_EQ(battle.BattleId(), "battle-1");
  EXPECT_EQ(battle.RandomSeed(), 7);
  // The state equals that of a generator freshly made from seed 7, so the draw in Dirty cannot
  // shift the numbers drawn after binding.
  EXPECT_EQ(battle.RandomState(), BattleRandom::FromSeed(7).State());
  EXPECT_EQ(battle.ControlPlayerNo(), 0);
  EXPECT_EQ(battle.Name(0).Value(), "Me");
  EXPECT_EQ(battle.Name(1).Value(), "Rival");
  EXPECT_EQ(battle.Avatar(0).Value(), 3);
  EXPECT_EQ(battle.Avatar(1).Value(), 5);
}

TEST(BattleBind, AUserWhoIsNotAPlayerLeavesTheBattleUnbound) {
  TestContext client({.userId = "stranger"});
  Battle& battle = client.battle();
  Dirty(battle);
  // "stranger" is not among the players of MakeInfo, so Bind cannot tell which side is local and
  // throws. The checks after it show that neither the dirty values nor the new information
  // remains: there are no players, the type is None and the control number is -1.
  EXPECT_THROW(battle.Bind(MakeInfo("Dual", 7)), std::invalid_argument);
  EXPECT_TRUE(battle.Players().empty());
  EXPECT_EQ(battle.Type(), BattleType::None);
  EXPECT_EQ(battle.ControlPlayerNo(), -1);
  // The information carried seed 7, yet the state reads 0: a refused Bind does not seed the
  // generator.
  EXPECT_EQ(battle.RandomState(), 0u);
  EXPECT_EQ(battle.Name(0).Value(), "");
}

TEST(BattleBind, TheLocalUserIsTheSessionsAtTheTimeOfBinding) {
  TestContext client({.userId = ""});  // made before the login, as the app makes its context
  // The context shares this session by pointer, so Bind sees the new id. An id copied when the
  // context was made would be empty and match no player.
  client.session->SetUserId("rival");
  client.battle().Bind(MakeInfo());
  EXPECT_EQ(client.battle().ControlPlayerNo(), 1);
  EXPECT_EQ(client.battle().GetSide(TeamType::Blue), SideType::Left);
}

TEST(BattleBind, MorePlayersThanTheFeedsHoldIsAClearError) {
  TestContext client;
  std::vector<Core::BattlePlayerInfo> players;
  for (int i = 0; i < Battle::MaxPlayers + 1; ++i) {
    // The first player must be "me". Without the local user in the list Bind would throw the same
    // exception type, and the test would pass without reaching the limit.
    players.push_back(MakePlayer(i == 0 ? "me" : "p" + std::to_string(i), TeamType::Red));
  }
  EXPECT_THROW(client.battle().Bind(MakeInfo("Coop", 1, players)), std::invalid_argument);
  EXPECT_TRUE(client.battle().Players().empty());
}

TEST(BattleState, SetterSideEffects) {
  TestContext client;
  Battle& battle = client.battle();
  battle.Bind(MakeInfo());

  // Preparing leaves the start time alone. Playing sets it to the session's clock plus 1000:
  // 1'000'000 gives 1'001'000, and after an Advance of 250 a second call gives 1'001'250.
  battle.SetState(BattleState::Preparing);
  EXPECT_EQ(battle.StartTime(), 0);
  battle.SetState(BattleState::Playing);
  EXPECT_EQ(battle.StartTime(), 1'001'000);
  client.session->Advance(250);
  battle.SetState(BattleState::Playing);  // the later call wins
  EXPECT_EQ(battle.StartTime(), 1'001'250);

  battle.SetTick(40);
  // SetWave records the tick of the moment, so the order of the two setters matters: tick 40
  // first, then the wave.
  battle.SetWave(2);
  EXPECT_EQ(battle.WaveStartTick(), 40);
  battle.SetTick(55);
  battle.SetWave(2);  // the same wave still records the tick
  EXPECT_EQ(battle.WaveStartTick(), 55);

  battle.IncReplaceCardCount();
  battle.IncReplaceCardCount();
  EXPECT_EQ(battle.ReplaceCardCount(), 2);
  // The tick recorded is the current one, 55, and not the number of replacements.
  EXPECT_EQ(battle.LastReplaceCardTick(), 55);
}

TEST(BattleState, ScoreRaisesScoreChanged) {
  TestContext client;
  // Declared before the subscription, so it is destroyed after it and the handler's reference
  // stays valid.
  std::vector<int> heard;
  auto listening = client.context.Events().scoreChanged.Subscribe([&](int score) { heard.push_back(score); });
  client.battle().SetScore(120);
  // Setting the same score again raises the event again, unlike the energy feed further down,
  // which stays silent for an equal value.
  client.battle().SetScore(120);
  client.battle().Bind(MakeInfo());  // resets the score without an event
  EXPECT_EQ(heard, (std::vector<int>{120, 120}));
  EXPECT_EQ(client.battle().Score(), 0);
}

TEST(BattleState, SynchronizingKeepsTheFirstStartTime) {
  TestContext client;
  Battle& battle = client.battle();
  EXPECT_EQ(battle.ElapsedFromSynchronizeStarTime(), 0);
  battle.SetIsSynchronizing(true);
  client.session->Advance(150);
  // Setting true while already synchronizing must not restart the measurement: 150 + 100 gives
  // 250, where a restart would give 100.
  battle.SetIsSynchronizing(true);
  client.session->Advance(100);
  EXPECT_EQ(battle.ElapsedFromSynchronizeStarTime(), 250);
  // Turning it off clears the start, so the next period counts from its own beginning and reads 30
  // rather than 280.
  battle.SetIsSynchronizing(false);
  EXPECT_EQ(battle.ElapsedFromSynchronizeStarTime(), 0);
  battle.SetIsSynchronizing(true);
  client.session->Advance(30);
  EXPECT_EQ(battle.ElapsedFromSynchronizeStarTime(), 30);
}

TEST(BattleCommands, ACommandIsDueOneSecondOfTicksLaterWithTheContextsNextId) {
  TestContext client;
  Battle& battle = client.battle();
  battle.Bind(MakeInfo());
  battle.SetTick(33);
  // The braces hold player number, card id, type, level and stack. The card's id 4 does not become
  // the command's id; that comes from the context's counter, which starts at 1.
  battle.AddCommand({1, 4, 101, 2, 1});
  battle.AddCommand({0, 5, 102, 3, 0});
  ASSERT_EQ(battle.CommandQueue().size(), 2u);
  // The reference is read only until the next Bind, which empties the queue it points into.
  const Core::BattleCommand& first = battle.CommandQueue()[0];
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(first.playerNo, 1);
  EXPECT_EQ(first.type, 101);
  EXPECT_EQ(first.level, 2);
  EXPECT_EQ(first.stack, 1);
  EXPECT_EQ(first.tick, 53);  // 20 ticks per second
  EXPECT_EQ(battle.CommandQueue()[1].id, 2);

  // Ids keep counting across battles of the context, and another client counts on its own.
  battle.Bind(MakeInfo());
  battle.AddCommand({0, 1, 101, 1, 0});
  EXPECT_EQ(battle.CommandQueue()[0].id, 3);
  TestContext other;
  // This battle was never bound: adding a command needs no players, only the context for its id
  // and tick rate.
  other.battle().AddCommand({0, 1, 101, 1, 0});
  EXPECT_EQ(other.battle().CommandQueue()[0].id, 1);
}

TEST(BattleLookups, TypeParsesTheNameOrReadsNone) {
  TestContext client;
  // Names must match in case, so "dual" reads None, and digits are not taken as an enum's number,
  // so "10000" does too. Unknown text is no error, and Bind still succeeds.
  const std::pair<std::string, BattleType> cases[] = {
      {"Dual", BattleType::Dual},     {"Coop", BattleType::Coop},         {"Practice", BattleType::Practice},
      {"Test", BattleType::Test},     {"None", BattleType::None},         {"", BattleType::None},
      {"dual", BattleType::None},     {"10000", BattleType::None},
  };
  for (const auto& [text, type] : cases) {
    // One battle is bound again for each row, so a row that reads None also shows that the type of
    // the row before is not kept.
    client.battle().Bind(MakeInfo(text));
    EXPECT_EQ(client.battle().Type(), type) << '"' << text << '"';
  }
}

TEST(BattleLookups, PlayersByNumberAndByUser) {
  TestContext client;
  Battle& battle = client.battle();
  battle.Bind(MakeInfo());
  EXPECT_EQ(battle.GetPlayerUserId(1), "rival");
  EXPECT_EQ(battle.GetPlayerName(0), "Me");
  EXPECT_EQ(battle.GetPlayerAvatar(1), 5);
  EXPECT_EQ(battle.GetPlayerTier(1), 4);
  // The highest tier among the players: 2 for "me" and 4 for "rival" give 4.
  EXPECT_EQ(battle.GetHighTier(), 4);
  EXPECT_EQ(battle.GetPlayerNo("rival"), 1);
  // GetTeam also takes a SideType, and the explicit std::string selects the lookup by user id.
  EXPECT_EQ(battle.GetTeam(std::string("rival")), TeamType::Blue);
  EXPECT_EQ(battle.GetTeam(std::string("nobody")), TeamType::None);
  EXPECT_TRUE(battle.ExistsPlayer("me"));
  EXPECT_FALSE(battle.ExistsPlayer("nobody"));
  EXPECT_EQ(battle.GetUserId(TeamType::Blue), "rival");
  // A team without a player has no user id at all, so the answer is nullopt and not an empty
  // string.
  EXPECT_EQ(battle.GetUserId(TeamType::None), std::nullopt);
  EXPECT_EQ(battle.MyTeam(), TeamType::Red);
  EXPECT_EQ(battle.GetCards(1).size(), 2u);

  // At or past the player count: neutral values; negative or outside the deck list: an error.
  EXPECT_EQ(battle.GetPlayerUserId(2), "");
  EXPECT_EQ(battle.GetPlayerName(5), "");
  EXPECT_EQ(battle.GetPlayerAvatar(2), 0);
  EXPECT_EQ(battle.GetPlayerTier(2), 0);
  EXPECT_THROW(battle.GetPlayerName(-1), std::out_of_range);
  EXPECT_THROW(battle.GetPlayerTier(-1), std::out_of_range);
  EXPECT_THROW(battle.GetCards(2), std::out_of_range);
  EXPECT_THROW(battle.GetCards(-1), std::out_of_range);
  // Energy is bounded by MaxPlayers and not by the number of players: slot 2 is readable in a
  // battle of two, as the first test shows, and MaxPlayers is the first index that throws.
  EXPECT_THROW(battle.GetPlayerEnergy(Battle::MaxPlayers), std::out_of_range);
  EXPECT_THROW(battle.GetPlayerEnergy(-1), std::out_of_range);
  EXPECT_THROW(battle.GetHp(TeamType::Max), std::out_of_range);
}

// The local user's team stands left in Dual battles; otherwise Red is left.
TEST(BattleLookups, GetSideAndGetTeamTable) {
  struct Case {
    const char* type;
    const char* user;  // whose client
    TeamType myTeamOfUser;
    SideType redSide, blueSide;
    TeamType leftTeam, rightTeam;
  };
  const Case cases[] = {
      {"Dual", "me", TeamType::Red, SideType::Left, SideType::Right, TeamType::Red, TeamType::Blue},
      {"Dual", "rival", TeamType::Blue, SideType::Right, SideType::Left, TeamType::Blue, TeamType::Red},
      {"Coop", "me", TeamType::Red, SideType::Left, SideType::Right, TeamType::Red, TeamType::Blue},
      {"Coop", "rival", TeamType::Blue, SideType::Left, SideType::Right, TeamType::Red, TeamType::Blue},
      {"Practice", "rival", TeamType::Blue, SideType::Left, SideType::Right, TeamType::Red, TeamType::Blue},
      {"Test", "rival", TeamType::Blue, SideType::Left, SideType::Right, TeamType::Red, TeamType::Blue},
      {"", "rival", TeamType::Blue, SideType::Left, SideType::Right, TeamType::Red, TeamType::Blue},
  };
  for (const Case& c : cases) {
    // The local user is fixed through the options, so each row gets its own client. The two Dual
    // rows show one battle from both ends with the sides swapped.
    TestContext client({.userId = c.user});
    Battle& battle = client.battle();
    battle.Bind(MakeInfo(c.type));
    SCOPED_TRACE(std::string(c.type) + " seen by " + c.user);
    EXPECT_EQ(battle.MyTeam(), c.myTeamOfUser);
    EXPECT_EQ(battle.GetSide(TeamType::Red), c.redSide);
    EXPECT_EQ(battle.GetSide(TeamType::Blue), c.blueSide);
    // The lookup by side must be the inverse of GetSide: the team found on the left is the one
    // whose side reads Left.
    EXPECT_EQ(battle.GetTeam(SideType::Left), c.leftTeam);
    EXPECT_EQ(battle.GetTeam(SideType::Right), c.rightTeam);
  }
}

TEST(BattleLookups, DualSidesOfATeamWithoutPlayersAndOfAClientWithoutATeam) {
  TestContext client;
  Battle& battle = client.battle();
  battle.Bind(MakeInfo("Dual", 1, {MakePlayer("me", TeamType::Red)}));
  EXPECT_EQ(battle.GetSide(TeamType::Blue), SideType::Right);  // nobody's team
  // A team other than the client's own stands right in a Dual battle, and None is no exception.
  EXPECT_EQ(battle.GetSide(TeamType::None), SideType::Right);

  battle.SetControlPlayerNo(5);  // no such player: MyTeam is None
  EXPECT_EQ(battle.MyTeam(), TeamType::None);
  EXPECT_EQ(battle.GetTeam(SideType::Left), TeamType::None);
  // The right side is Blue for a Red client and Red for a Blue one. A client whose team is None
  // gets Red as well, while its left side is just its own team, None.
  EXPECT_EQ(battle.GetTeam(SideType::Right), TeamType::Red);
}

TEST(BattleFeeds, ListenersHearTheValueAtOnceAndEveryChange) {
  TestContext client;
  Battle& battle = client.battle();
  std::vector<int> energies;
  // Subscribing delivers the current value first, which is the 0 in the expected list. The second
  // 4 changes nothing and is not heard.
  auto listening = battle.Energy(1).Subscribe([&](int energy) { energies.push_back(energy); });
  battle.SetPlayerEnergy(1, 4);
  battle.SetPlayerEnergy(1, 4);
  battle.SetPlayerEnergy(1, 6);
  EXPECT_EQ(battle.GetPlayerEnergy(1), 6);
  EXPECT_EQ(energies, (std::vector<int>{0, 4, 6}));
}

TEST(BattleRandomDraws, BattleDrawsAdvanceTheBoundGenerator) {
  TestContext client;
  Battle& battle = client.battle();
  battle.Bind(MakeInfo("Dual", -1));
  BattleRandom reference = BattleRandom::FromSeed(-1);
  // The range 5 to 5 says little through its result, so the states are compared after each draw:
  // the battle must advance its generator exactly as the reference does, or later draws would
  // drift apart.
  EXPECT_EQ(battle.NextInt(5, 5), reference.NextInt(5, 5));
  EXPECT_EQ(battle.RandomState(), reference.State());
  EXPECT_EQ(battle.NextFloat(0.0f, 2.0f), reference.NextFloat(0.0f, 2.0f));
  EXPECT_EQ(battle.RandomState(), reference.State());
}

TEST(BattleContextAccess, TheStaticAccessorForwardsToTheRegisteredContext) {
  EXPECT_FALSE(BattleContext::HasCurrent());
  // Without a registered context the accessor throws, so a caller never receives a reference to
  // nothing.
  EXPECT_THROW(Battle::Instance(), std::logic_error);
  {
    TestContext app;
    // The context is registered by address, so Instance returns the very same battle object and
    // not a copy.
    BattleContext::SetCurrent(&app.context);
    EXPECT_EQ(&Battle::Instance(), &app.battle());
  }
  // A destroyed context unregisters itself.
  EXPECT_FALSE(BattleContext::HasCurrent());
}

}  // namespace
