/*
 * Checks when a battle ends, who wins and what is reported, along with wave scores and the waiting
 * indicator. The fixture connects the rules to a playing world and collects their reports. The
 * tests then raise events such as timeOvered, damaged or battleEnded and look at the reports and
 * the battle's state.
 */
#include "battle/simulation/BattleEndRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "WorldTestSupport.h"
#include "battle/simulation/ECSExtensions.h"
#include "foundation/events/EventBus.h"

namespace {

using namespace world_test;

struct Ending : WorldFixture {
  explicit Ending(WorldOptions options = {})
      : WorldFixture(std::move(options)), rules(context, [this](const BattleEndReport& r) { reports.push_back(r); }) {
    // Left to the constructor body, when the rules and the list their callback writes to both
    // exist.
    Play();
  }

  // The health is set to 0 before the event is raised, so the nexus is already down when the rules
  // hear of the damage. It is 0 for an amount of 0 too, so there the amount alone keeps the battle
  // going.
  void FellNexus(TeamType team, int amount = 10) {
    const ecs::Entity nexus = ECSExtensions::FindNexus(entities(), team);
    ParameterComponent record = entities().Get<ParameterComponent>(nexus);
    record.hp = 0;
    entities().Set(nexus, record);
    context.Events().damaged.Raise({DamageType::Melee, ecs::Entity::Null, nexus, amount, 0, 0, false, false});
  }

  BattleEndRules rules;
  std::vector<BattleEndReport> reports;
};

TEST(BattleEnd, TimeOverGoesToTheHealthierNexus) {
  struct Case {
    int red, blue, winner;
  };
  // Winner 0 is Red and 1 is Blue; equal health gives no winner.
  const Case cases[] = {{100, 50, 0}, {50, 100, 1}, {70, 70, BattleEndRules::NoWinner}};
  for (const Case& test : cases) {
    Ending ending;
    ending.battle().SetHp(TeamType::Red, test.red);
    ending.battle().SetHp(TeamType::Blue, test.blue);
    // At 20 ticks a second 3601 ticks are 180.05 seconds, the first tick count to round up to 181.
    ending.battle().SetTick(3601);
    ending.context.Events().timeOvered.Raise();
    EXPECT_EQ(ending.battle().State(), BattleState::Done);
    ASSERT_EQ(ending.reports.size(), 1u);
    const BattleEndReport& report = ending.reports[0];
    EXPECT_EQ(report.winner, test.winner);
    EXPECT_EQ(report.playTime, 181);  // whole seconds, rounded up
    EXPECT_EQ(report.randomState, ending.battle().RandomState());
  }
}

TEST(BattleEnd, AFallenNexusLosesButTheWavesNexusOnlyEndsAWave) {
  struct Case {
    const char* type;
    TeamType fallen;
    int amount;
    std::vector<int> winners;
  };
  // In Coop the fall of Blue's nexus brings no report, while Red's loses the battle as in Dual.
  const Case cases[] = {
      {"Dual", TeamType::Blue, 10, {0}},
      {"Dual", TeamType::Red, 10, {1}},
      {"Dual", TeamType::Red, 0, {}},  // a blocked or evaded hit
      {"Coop", TeamType::Blue, 10, {}},
      {"Coop", TeamType::Red, 10, {1}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.type);
    WorldOptions options;
    options.info = MakeBattleInfo(test.type, 1, false);
    Ending ending(options);
    ending.FellNexus(test.fallen, test.amount);
    std::vector<int> winners;
    for (const BattleEndReport& report : ending.reports) winners.push_back(report.winner);
    EXPECT_EQ(winners, test.winners);
  }
}

TEST(BattleEnd, TheBattleEndsOnceAndStopsTicking) {
  Ending ending;
  ending.RunTicks(3);
  // The first end counts. Neither a second one with another winner nor a fallen nexus may add a
  // report or change the winner.
  ending.context.Events().battleEnded.Raise(1);
  ending.context.Events().battleEnded.Raise(0);
  ending.FellNexus(TeamType::Blue);
  ASSERT_EQ(ending.reports.size(), 1u);
  EXPECT_EQ(ending.reports[0].winner, 1);
  const int tick = ending.battle().Tick();
  ending.RunTicks(5);
  EXPECT_EQ(ending.battle().Tick(), tick);
}

TEST(BattleEnd, AClearedWaveScoresItsBonusForTheTimeLeft) {
  WorldOptions options;
  options.info = MakeBattleInfo("Coop", 1, false);
  options.balance = ModifiedBalance([](BalanceData& data) {
    data.coop.waveClearScore = 100;
    data.coop.waveClearTimeBonusScore = 60;
  });
  Ending ending(options);
  int shown = -1;
  EventSubscription score = ending.context.Events().scoreChanged.Subscribe([&](int value) { shown = value; });
  // The bonus shrinks with the wave's time: 60 - 25 = 35, plus 100 for the clear.
  ending.context.Events().waveEnded.Raise({1, 25.0f});
  EXPECT_EQ(ending.battle().Score(), 135);
  // 60 - 90 would be -30, so the bonus is 0 and only the 100 are added: 135 + 100 = 235. The event
  // carries the new total, not the gain.
  ending.context.Events().waveEnded.Raise({2, 90.0f});  // no bonus below nothing
  EXPECT_EQ(ending.battle().Score(), 235);
  EXPECT_EQ(shown, 235);
}

TEST(BattleEnd, TheWaitingIndicatorShowsAfter200Milliseconds) {
  Ending ending;
  ending.battle().SetIsSynchronizing(true);
  ending.session->Advance(200);
  // Exactly 200 milliseconds is still too early; the 201st brings it up.
  EXPECT_FALSE(ending.rules.ShowsWaitingIndicator());
  ending.session->Advance(1);
  EXPECT_TRUE(ending.rules.ShowsWaitingIndicator());
  // The synchronizing flag is still set, so it is the end of the battle that hides the indicator.
  ending.battle().SetState(BattleState::Done);
  EXPECT_FALSE(ending.rules.ShowsWaitingIndicator());
}

}  // namespace
