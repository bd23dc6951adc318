/*
 * Plays one client of a networked battle, with a transport that records what is sent, and hands it
 * step data in place of a server. A step passes through three stages: the client sends its own at
 * a sync tick, both players' data is collected, and at the boundary one interval later the step's
 * commands become spawners and spells. The StepExchange tests follow that path, with its waiting
 * and its filtering of commands. The AliveCheck tests cover a peer that stays silent until the
 * battle goes on as a single one. Answers are played by calling the callbacks kept in the
 * transport's records.
 */
#include "battle/simulation/BattleWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/SpellComponent.h"
#include "foundation/events/EventBus.h"

namespace {

using namespace world_test;

// With 10 ticks to a step, step n is sent at tick 10n and applied at 10(n + 1): step 1 goes out at
// 10 and takes effect at 20.
constexpr int kInterval = 10;  // the built-in syncIntervalTick
constexpr int kGoblinGang = 1003;  // three units
constexpr int kSwordsman = 1001;
constexpr int kMeteor = 5001;
// Thunder hits on its start tick and may carry a stack of up to 2, which makes it the card for the
// stack cases; Meteor hits a second after its start.
constexpr int kThunder = 5002;

Core::BattleCommand Command(int playerNo, int id, int type, int tick, int level = 1, int stack = 0) {
  Core::BattleCommand command;
  command.playerNo = playerNo;
  command.id = id;
  command.type = type;
  command.level = level;
  command.stack = stack;
  command.tick = tick;
  return command;
}

// A tick of 0 stands for the step's own sync tick, step * kInterval, so step 2 gets tick 20.
Core::BattleStepData Step(std::string id, int step, std::vector<Core::BattleCommand> cmds = {}, int tick = 0,
                          std::uint32_t randState = 0) {
  Core::BattleStepData data;
  data.id = std::move(id);
  data.step = step;
  data.tick = tick == 0 ? step * kInterval : tick;
  data.randState = randState;
  data.cmds = SharedList<Core::BattleCommand>(std::move(cmds));
  return data;
}

// A lockstep client as "red" whose step 1 is in hand from both players, about to be applied.
struct Lockstep : WorldFixture {
  explicit Lockstep(WorldOptions options = {}) : WorldFixture(std::move(options)) { Play(); }

  // Runs to the boundary of step 1 (tick 2I) and gives both players' step data for it.
  void ApplyStepOne(std::vector<Core::BattleCommand> red, std::vector<Core::BattleCommand> blue) {
    RunTicks(2 * kInterval);
    // Both entries carry the random state the client sent at tick I, so the fingerprints agree and
    // the battle is not marked corrupted. The single tick run afterwards is the one that finds
    // both entries and applies the step.
    const std::uint32_t state = transport->syncs.at(0).step.randState;
    world->AddStepData(Step("red", 1, std::move(red), kInterval, state));
    world->AddStepData(Step("blue", 1, std::move(blue), kInterval, state));
    RunTicks(1);
  }

  std::vector<SpawnerComponent> Spawners() {
    std::vector<SpawnerComponent> spawners;
    for (ecs::Entity e : entities().CreateQuery(ecs::With<SpawnerComponent>{}).Entities()) {
      spawners.push_back(entities().Get<SpawnerComponent>(e));
    }
    return spawners;
  }
  std::vector<SpellComponent> Spells() {
    std::vector<SpellComponent> spells;
    for (ecs::Entity e : entities().CreateQuery(ecs::With<SpellComponent>{}).Entities()) {
      spells.push_back(entities().Get<SpellComponent>(e));
    }
    return spells;
  }
  PlayerComponent Player(int playerNo) { return ECSExtensions::FindPlayer(entities(), playerNo); }
};

TEST(StepExchange, CountersStartAtStepOneAndMoveOneIntervalPerAppliedStep) {
  Lockstep client;
  EXPECT_EQ(std::tuple(client.world->Step(), client.world->SyncTick(), client.world->StepIncTick()),
            std::tuple(1, kInterval, 2 * kInterval));
  client.ApplyStepOne({}, {});
  EXPECT_EQ(std::tuple(client.world->Step(), client.world->SyncTick(), client.world->StepIncTick()),
            std::tuple(2, 2 * kInterval, 3 * kInterval));
  // Own step data goes out at every sync tick: step 1 at I, step 2 at 2I after step 1 was applied.
  ASSERT_EQ(client.transport->syncs.size(), 2u);
  EXPECT_EQ(client.transport->syncs[0].step.step, 1);
  EXPECT_EQ(client.transport->syncs[0].step.tick, kInterval);
  EXPECT_EQ(client.transport->syncs[1].step.step, 2);
}

TEST(StepExchange, AddStepDataKeepsOneEntryPerSenderForThisStepAndTheNext) {
  Lockstep client;  // at step 1
  struct Case {
    const char* what;
    Core::BattleStepData data;
    int current, next;  // counts after the add
  };
  // The rows run in order on one client, so the counts build up: the peer's step 1 gives 1 and 0,
  // its step 2 gives 1 and 1, and our own echo gives 2 and 1. Reordering the rows changes the
  // expected counts.
  const Case cases[] = {
      {"a past step", Step("blue", 0), 0, 0},
      {"the peer's current step", Step("blue", 1), 1, 0},
      {"a repeat of it", Step("blue", 1), 1, 0},
      {"the peer's next step, early", Step("blue", 2), 1, 1},
      {"a step two ahead", Step("blue", 3), 1, 1},
      {"a sender who is no player of the battle", Step("stranger", 1), 1, 1},
      {"our own step, echoed", Step("red", 1), 2, 1},
      {"our own echo again", Step("red", 1), 2, 1},
  };
  for (const Case& test : cases) {
    client.world->AddStepData(test.data);
    EXPECT_EQ(client.world->CurrentStepDataCount(), test.current) << test.what;
    EXPECT_EQ(client.world->NextStepDataCount(), test.next) << test.what;
  }
  EXPECT_TRUE(client.world->CanAdvanceStep());
  // Advancing uses up both entries of step 1 and moves the peer's early step 2 up, so the counts
  // go from 2 and 1 to 1 and 0.
  EXPECT_TRUE(client.world->AdvanceStep());
  // The early step data is now the current one.
  EXPECT_EQ(client.world->CurrentStepDataCount(), 1);
  EXPECT_EQ(client.world->NextStepDataCount(), 0);
}

TEST(StepExchange, WaitsAtTheBoundaryUntilBothPlayersSent) {
  Lockstep client;
  // Thirty ticks are asked for but the battle stops at 20, because step 1 has no data yet. Our own
  // entry alone does not release it; the peer's does, and the tick then reaches 21.
  client.RunTicks(3 * kInterval);
  EXPECT_EQ(client.battle().Tick(), 2 * kInterval);
  EXPECT_TRUE(client.battle().IsSynchronizing());
  client.world->AddStepData(Step("red", 1, {}, kInterval, client.transport->syncs[0].step.randState));
  client.RunTicks(1);
  EXPECT_EQ(client.battle().Tick(), 2 * kInterval);
  client.world->AddStepData(Step("blue", 1, {}, kInterval, client.transport->syncs[0].step.randState));
  client.RunTicks(1);
  EXPECT_EQ(client.battle().Tick(), 2 * kInterval + 1);
  EXPECT_FALSE(client.battle().IsSynchronizing());
}

TEST(StepExchange, AFingerprintMismatchIsReportedOncePerBattle) {
  Lockstep client;
  int corrupted = 0;
  EventSubscription counting = client.context.Events().battleSyncCorrupted.Subscribe([&] { ++corrupted; });
  for (int step = 1; step <= 3; ++step) {
    // The steps are advanced by hand, without playing ticks. The two random states differ in each
    // of the three steps, yet the event is raised just once and the corrupted mark stays set.
    client.world->AddStepData(Step("red", step, {}, step * kInterval, 1));
    client.world->AddStepData(Step("blue", step, {}, step * kInterval, 2));  // another random state
    ASSERT_TRUE(client.world->AdvanceStep());
  }
  EXPECT_EQ(corrupted, 1);
  EXPECT_TRUE(client.battle().Corrupted());
}

TEST(StepExchange, CommandsApplyByTickThenIdThenPlayer) {
  Lockstep client;
  const int t = 3 * kInterval - 1;  // t + 1: the latest tick step 1 can carry
  // Red lists id 2 at tick 30 before id 7 at tick 29, but the tick puts 7 first. The two commands
  // with id 2 share tick 30, and there the lower player number goes first. Clients have to agree
  // on this order, or their battles part.
  client.ApplyStepOne({Command(0, 2, kSwordsman, t + 1), Command(0, 7, kSwordsman, t)},
                      {Command(1, 2, kSwordsman, t + 1)});
  std::vector<std::tuple<int, int, int>> applied;
  for (const SpawnerComponent& s : client.Spawners()) applied.emplace_back(s.tick, s.id, s.playerNo);
  const std::vector<std::tuple<int, int, int>> expected = {{t, 7, 0}, {t + 1, 2, 0}, {t + 1, 2, 1}};
  EXPECT_EQ(applied, expected);
}

TEST(StepExchange, AHeroCardsUnitsAppearFiveTicksApart) {
  struct Case {
    int spawnCount;
    std::vector<std::tuple<int, int>> spawners;  // (tick offset, number)
  };
  // A spawn count of 0 still gives one unit. With three units the spawners stand at c, c + 5 and c
  // + 10, numbered 0 to 2.
  const Case cases[] = {{0, {{0, 0}}}, {1, {{0, 0}}}, {3, {{0, 0}, {5, 1}, {10, 2}}}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.spawnCount);
    WorldOptions options;
    options.balance = WithCard(kGoblinGang, [&](CardData& card) { card.hero.spawnCount = test.spawnCount; });
    WorldFixture fixture(options);
    fixture.Play();
    fixture.RunTicks(2 * kInterval);
    const int c = 2 * kInterval + 5;
    const std::uint32_t state = fixture.transport->syncs.at(0).step.randState;
    fixture.world->AddStepData(Step("red", 1, {Command(0, 3, kGoblinGang, c)}, kInterval, state));
    fixture.world->AddStepData(Step("blue", 1, {}, kInterval, state));
    // Advancing directly, without a tick, shows the spawners as they were made, before the
    // simulation can use any of them.
    ASSERT_TRUE(fixture.world->AdvanceStep());
    std::vector<std::tuple<int, int>> spawners;
    for (ecs::Entity e : fixture.entities().CreateQuery(ecs::With<SpawnerComponent>{}).Entities()) {
      const SpawnerComponent s = fixture.entities().Get<SpawnerComponent>(e);
      EXPECT_EQ(s.id, 3);
      EXPECT_EQ(s.count, 1);
      spawners.emplace_back(s.tick - c, s.number);
    }
    EXPECT_EQ(spawners, test.spawners);
  }
}

TEST(StepExchange, SpellsStartASecondAfterTheirCommandAndMeteorHitsASecondLater) {
  Lockstep client;
  const int c = 3 * kInterval;
  const int second = client.context.TimeToTick(1.0f);
  // The command's tick is 30 and a second is 20 ticks, so both spells start at 50; Meteor hits at
  // 70 and Thunder at 50. The ticks are equal, so the ids decide that Meteor is first in the list.
  client.ApplyStepOne({Command(0, 4, kMeteor, c), Command(0, 5, kThunder, c, 1, 2)}, {});
  const std::vector<SpellComponent> spells = client.Spells();
  ASSERT_EQ(spells.size(), 2u);
  EXPECT_EQ(std::tuple(spells[0].type, spells[0].startTick, spells[0].hitTick),
            std::tuple(kMeteor, c + second, c + 2 * second));
  EXPECT_EQ(std::tuple(spells[1].type, spells[1].stack, spells[1].startTick, spells[1].hitTick),
            std::tuple(kThunder, 2, c + second, c + second));
}

TEST(StepExchange, KeepsOnlyTheCommandsEveryClientCanTrust) {
  const int past = 2 * kInterval - 1;  // step 1 is applied at 2I
  // Step 1 is built at I, and a card used then is due a second (2I ticks) later.
  const int due = 3 * kInterval;
  // The largest int: adding a spell's delay or the 5 ticks between units to it would overflow, so
  // such a command has to be dropped before a later tick is computed from it.
  const int never = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    Core::BattleCommand command;
    bool fromPeer;
    bool kept = false;
  };
  const Case cases[] = {
      {"the peer's command", Command(1, 1, kSwordsman, due), true, true},
      {"our own command", Command(0, 1, kSwordsman, due), false, true},
      {"a spell at its last stack", Command(1, 1, kThunder, due, 1, 2), true, true},
      {"a command for another player than its sender", Command(0, 1, kSwordsman, due), true},
      {"an unknown card", Command(1, 1, 424242, due), true},
      {"a card that is neither hero nor spell", Command(1, 1, 7777, due), true},
      {"level 0", Command(1, 1, kSwordsman, due, 0), true},
      {"a level past the card's levels", Command(1, 1, kSwordsman, due, 99), true},
      {"a hero with a stack", Command(1, 1, kSwordsman, due, 1, 1), true},
      {"a spell past its last stack", Command(1, 1, kThunder, due, 1, 3), true},
      {"a negative stack", Command(1, 1, kThunder, due, 1, -1), true},
      {"a tick already past", Command(1, 1, kSwordsman, past), true},
      {"a tick later than its step can carry", Command(1, 1, kSwordsman, due + 1), true},
      {"a hero at the last tick there is", Command(1, 1, kGoblinGang, never), true},
      {"a meteor at the last tick there is", Command(1, 1, kMeteor, never), true},
      {"our own hero at the last tick there is", Command(0, 1, kSwordsman, never), false},
      {"our own command for the peer", Command(1, 1, kSwordsman, due), false},
  };
  // A copy of the built-in balance with one more card, type 7777, which is neither hero nor spell.
  // Unlike 424242 it is found in the balance, so it tests the check of the category and not that
  // of existence.
  auto withNoneCard = std::make_shared<BalanceData>(*BuiltInBalance());
  std::vector<CardData> cards = withNoneCard->cards.Items();
  CardData none;
  none.key = "Mystery";
  none.type = 7777;
  cards.push_back(none);
  withNoneCard->cards = SharedList<CardData>(cards);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    WorldOptions options;
    options.balance = withNoneCard;
    Lockstep client(options);
    // The command goes into the list of one sender and the other list stays empty. A kept command
    // makes exactly one spawner or spell here. A dropped one makes nothing but does not hold up
    // the step, which still advances to 2.
    client.ApplyStepOne(test.fromPeer ? std::vector<Core::BattleCommand>{} : std::vector{test.command},
                        test.fromPeer ? std::vector{test.command} : std::vector<Core::BattleCommand>{});
    EXPECT_FALSE(client.world->Failed()) << client.world->FailureReason();
    EXPECT_EQ(client.Spawners().size() + client.Spells().size(), test.kept ? 1u : 0u);
    EXPECT_EQ(client.world->Step(), 2);
  }
}

TEST(StepExchange, APeersCommandCostsItsPlayerEnergyOnlyWhenApplied) {
  Lockstep client;
  const int redEnergy = client.Player(0).energy;
  const int blueEnergy = client.Player(1).energy;
  const int cost = client.context.Balance().GetCard(kSwordsman).cost;
  client.ApplyStepOne({Command(0, 1, kSwordsman, 3 * kInterval)}, {Command(1, 1, kSwordsman, 3 * kInterval)});
  // Energy charged meanwhile; what the commands changed is the difference.
  const int charged = client.Player(0).energy - redEnergy;
  // Red's own command costs nothing at this point, so red's change is plain recharge, and blue
  // recharges alike. Blue's change is that recharge less the card's cost.
  EXPECT_EQ(client.Player(1).energy, blueEnergy + charged - cost);
}

TEST(StepExchange, AnAnswerForAnOlderStepLeavesTheNewerPendingOne) {
  Lockstep client;
  client.RunTicks(kInterval + 1);  // step 1 sent
  ASSERT_EQ(client.world->SyncStepData().size(), 1u);
  client.world->AddStepData(Step("red", 1, {}, kInterval, client.transport->syncs[0].step.randState));
  client.world->AddStepData(Step("blue", 1, {}, kInterval, client.transport->syncs[0].step.randState));
  // Step 1 is applied at tick 20 and step 2 sent there, so step 2 is now the pending one. The late
  // answer for step 1 must leave it, or a retry would have nothing to send again.
  client.RunTicks(kInterval);  // step 2 sent before step 1's answer
  ASSERT_EQ(client.transport->syncs.size(), 2u);
  client.transport->syncs[0].onSuccess();
  ASSERT_EQ(client.world->SyncStepData().size(), 1u);
  EXPECT_EQ(client.world->SyncStepData()[0].step, 2);
  client.world->RetrySynchronize();
  EXPECT_EQ(client.transport->syncs.back().step.step, 2);
  client.transport->syncs[1].onSuccess();
  EXPECT_TRUE(client.world->SyncStepData().empty());
}

TEST(StepExchange, ALostBattleTokenAsksToLeaveForTheMainView) {
  Lockstep client;
  client.RunTicks(kInterval + 1);
  // The returned flag tells whether the error was dealt with here. Code 301 opens a confirm, and
  // the main view is asked for once that has been closed, not before.
  EXPECT_FALSE(client.transport->syncs[0].onError(Code(500)));  // left to the common handling
  EXPECT_TRUE(client.transport->syncs[0].onError(Code(301)));
  ASSERT_EQ(client.prompts->confirms, std::vector<std::string>{"ERROR_BattleTokenNotFound"});
  EXPECT_TRUE(client.prompts->views.empty());
  client.prompts->CloseConfirm();
  EXPECT_EQ(client.prompts->views, std::vector<ViewType>{ViewType::Main});
}

TEST(AliveCheck, KeepsAliveEverySecondAndSwitchesToSingleAfterTheTokenTime) {
  Lockstep client;
  client.RunTicks(2 * kInterval);  // waiting for step 1 from now on
  const int alive = client.transport->aliveReports;
  const std::int64_t tokenTime = client.context.Balance().Common().tokenValidTime;
  // Each frame is 100 ms, so the loop covers the whole token time, which is in milliseconds. At
  // least one report is due per full second of it; the switch is asked for in the one-second frame
  // after the loop.
  for (std::int64_t waited = 0; waited <= tokenTime; waited += 100) client.Frame(0.1f);
  EXPECT_GE(client.transport->aliveReports - alive, static_cast<int>(tokenTime / 1000));
  EXPECT_TRUE(client.transport->switches.empty());
  client.Frame(1.0f);
  ASSERT_EQ(client.transport->switches.size(), 1u);

  EXPECT_TRUE(client.transport->switches[0].onError(Code(128)));  // the opponent is back
  EXPECT_FALSE(client.battle().IsSingle());
  EXPECT_FALSE(client.transport->switches[0].onError(Code(500)));

  client.transport->switches[0].onSuccess();
  EXPECT_TRUE(client.battle().IsSingle());
  EXPECT_FALSE(client.Player(0).ai);
  EXPECT_TRUE(client.Player(1).ai);
  // The echo of our own step never came, yet its step is applied with what we sent.
  client.RunTicks(1);
  EXPECT_EQ(client.world->Step(), 2);
  EXPECT_FALSE(client.battle().IsSynchronizing());
  EXPECT_FALSE(client.battle().Corrupted());
  // A second answer changes nothing; a single battle sends nothing more.
  PlayerComponent bot = client.Player(1);
  // The flag is cleared by hand so that a second answer that turned the player into a bot again
  // would show.
  bot.ai = false;
  client.entities().Set(bot.entity, bot);
  client.transport->switches[0].onSuccess();
  EXPECT_FALSE(client.Player(1).ai);
  const int reports = client.transport->aliveReports;
  for (int i = 0; i < 30; ++i) client.Frame(0.1f);
  EXPECT_EQ(client.transport->aliveReports, reports);
}

TEST(AliveCheck, InACooperativeBattleOnlyTheAbsentPartnerBecomesABot) {
  WorldOptions options;
  options.info = MakeBattleInfo("Coop", 3, false);
  WorldFixture fixture(options);
  fixture.world->CheckAlive();
  // The waiting state is set directly and the clock moved one millisecond past the token time, so
  // no ticks are needed. The first check ran before the wait began.
  fixture.battle().SetIsSynchronizing(true);
  fixture.session->Advance(fixture.context.Balance().Common().tokenValidTime + 1);
  fixture.world->CheckAlive();
  ASSERT_EQ(fixture.transport->switches.size(), 1u);
  fixture.transport->switches[0].onSuccess();
  EXPECT_FALSE(ECSExtensions::FindPlayer(fixture.entities(), 0).ai);  // us
  EXPECT_TRUE(ECSExtensions::FindPlayer(fixture.entities(), 1).ai);   // our partner
  EXPECT_FALSE(ECSExtensions::FindPlayer(fixture.entities(), 2).ai);  // the waves
}

}  // namespace
