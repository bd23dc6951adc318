/*
 * Checks what a loaded BalanceDataManager answers, with the weight on edges: tiers and levels past
 * a list, waves that do not exist, unknown ids, and battle types that read different sections. One
 * hand-made document is passed in as the built-in copy, loaded before each test and then only
 * read. Most lookups are rows of tables that pair a call with its expected result, so a changed
 * rule shows up as one named row. The last test is about ownership: sections and lists handed out
 * still belong to the loaded document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/balance/TempDataFolder.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

// Each hero gets the same two skills, with ids 10 and 11 and cooldowns 1 and 2, so a skill lookup
// that picks the wrong entry gives a different number.
CardData Hero(int type, int cost, int tier) {
  CardData card;
  card.key = "Hero" + std::to_string(type);
  card.type = type;
  card.category = CardCategory::Hero;
  card.cost = cost;
  card.tier = tier;
  SkillData first, second;
  first.id = 10;
  first.cooldown = 1.0f;
  second.id = 11;
  second.cooldown = 2.0f;
  card.hero.skills = {first, second};
  return card;
}

// A minTier and maxTier of 0 mean no tier limit: card 2 below is built that way and is offered at
// tiers 0, 2, 4 and 5.
CardData Spell(int type, bool coop, int minTier, int maxTier, bool hidden = false) {
  CardData card;
  card.type = type;
  card.category = CardCategory::Spell;
  card.tier = 1;
  card.hidden = hidden;
  card.spell.coop = coop;
  card.spell.minTier = minTier;
  card.spell.maxTier = maxTier;
  return card;
}

// The expected numbers of the tests below come from here. Neighbouring entries differ in value, so
// an index that is off by one cannot pass unnoticed.
std::shared_ptr<const BalanceData> Fixture() {
  auto data = std::make_shared<BalanceData>();
  data->version = 3;
  BotData bot;
  std::vector<BotData> bots;
  // The bot at index i thinks with delay i + 1. GetBot(1) therefore has to give 2, and a tier of 3
  // or more gives the last entry, 3.
  for (float delay : {1.0f, 2.0f, 3.0f}) {
    bot.thinkDelay = delay;
    bots.push_back(bot);
  }
  data->bots = bots;
  data->common.nexusHp = {1000, 1100, 1200};
  data->common.nexusAttack = 70;
  data->common.maxEnergy = 10;
  data->dual.startEnergy = 4;
  data->dual.battleTime = 180;
  data->dual.feverTime = 60;
  data->dual.energyChargeTime = 2;
  data->dual.energyChargeFeverTime = 1;
  data->dual.energyChargeAmount = 1;
  data->dual.energyChargeFeverAmount = 2;
  data->dual.nexusActions = {NexusActionData{120.0f, 100}};
  data->coop.startEnergy = 6;
  data->coop.energyChargeTime = 3;
  data->coop.energyChargeAmount = 5;
  // Waves are counted from 1 in the lookups: wave 1 is first and wave 2 is second. Each side has
  // its own values, so a swapped team is noticed as well.
  CoopWaveData first, second;
  first.redNexusHp = 5000, first.blueNexusHp = 1500, first.redNexusAttack = 80, first.blueNexusAttack = 40;
  second.redNexusHp = 5500, second.blueNexusHp = 1800, second.redNexusAttack = 85, second.blueNexusAttack = 45;
  data->coop.waves = {first, second};
  // Tier 5 lies outside the card tiers 1 to 4, so this hero has no level-up table to be looked up
  // in.
  CardData badTier = Hero(6, 5, 5);
  // Card types run from 1 to 7 in list order. Card 5 is hidden, and card 7 has a tier whose
  // level-up table is left absent.
  data->cards = {Hero(1, 3, 1), Spell(2, false, 0, 0), Spell(3, true, 0, 0), Spell(4, false, 2, 4),
                 Spell(5, false, 0, 0, true), badTier, Hero(7, 4, 2)};
  // Level 1 reads the first entry, which costs 5, and level 2 the second. Level 0 and level 3 have
  // no entry and give Null.
  data->t1CardLevels = {CardLevelUpData{2, 5}, CardLevelUpData{4, 20}};
  data->leagueTiers = {LeagueTierData{.tier = 2, .promoteLp = 100}};
  LootBoxData premium;
  premium.category = LootBoxCategory::Premium;
  premium.price = 100;
  data->lootBoxes = {premium};
  EventMissionData event;
  // The one event runs from 1000 to 2000 with both ends included: at 2000 it has not ended, at
  // 2001 it has.
  event.id = 9;
  event.startTime = 1000;
  event.endTime = 2000;
  data->mission.eventMissions = {event};
  return data;
}

// A manager that has loaded the fixture as its built-in copy (no downloaded file).
class BalanceDataLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the main-thread worker has to exist before a load hands it a result,
    // JoinAll waits until the worker has read the data, and the Step after it runs the frame that
    // applies the result. Without that frame the manager would still be empty.
    MainThreadWorker::Initialize();
    manager.Load();
    eng::WorkerThread::JoinAll();
    harness.Step();
    ASSERT_TRUE(manager.IsLoaded());
  }
  // Declared before the manager, so it is set up first and removed last.
  TempDataFolder folder;  // no downloaded file: the built-in copy loads
  eng::EngineHarness harness;
  BalanceDataManager manager{Fixture()};
};

// Reduces cards to their types, in order, so that a failed comparison prints short lists of
// numbers.
std::vector<int> Types(const std::vector<CardData>& cards) {
  std::vector<int> types;
  for (const CardData& card : cards) types.push_back(card.type);
  return types;
}

TEST_F(BalanceDataLookupTest, AnswersEveryLookupAtItsEdges) {
  const BalanceDataManager& m = manager;
  // Lookups of different result types share one table by converting to double; a comparison with
  // Null or another yes-or-no answer becomes 1 or 0. An unknown card adds no cost but still counts
  // in the average: card 1 costs 3, type 42 adds nothing, and 3 / 2 gives 1.5. An unknown event
  // mission behaves as if it started and ended at 0: active at 0, ended at 1.
  const struct {
    const char* what;
    std::function<double()> lookup;
    double expected;
  } cases[] = {
      {"bot of tier 1", [&] { return m.GetBot(1).thinkDelay; }, 2.0},
      {"bot of a tier equal to the count", [&] { return m.GetBot(3).thinkDelay; }, 3.0},
      {"bot five tiers past the count", [&] { return m.GetBot(8).thinkDelay; }, 3.0},
      {"nexus hp of tier 0", [&] { return m.GetNexusHp(BattleType::Dual, TeamType::Red, 0, 0); }, 1000},
      {"nexus hp past the list", [&] { return m.GetNexusHp(BattleType::Practice, TeamType::Blue, 9, 0); }, 1200},
      {"coop nexus hp of Blue in wave 2", [&] { return m.GetNexusHp(BattleType::Coop, TeamType::Blue, 0, 2); }, 1800},
      {"coop nexus hp of Red in wave 1", [&] { return m.GetNexusHp(BattleType::Coop, TeamType::Red, 9, 1); }, 5000},
      {"coop nexus hp of no team", [&] { return m.GetNexusHp(BattleType::Coop, TeamType::None, 0, 1); }, 0},
      {"coop nexus attack of Red in wave 2", [&] { return m.GetNexusAttack(BattleType::Coop, TeamType::Red, 2); }, 85},
      {"dual nexus attack", [&] { return m.GetNexusAttack(BattleType::Dual, TeamType::Blue, 0); }, 70},
      {"level-up at level 0", [&] { return m.GetCardLevelUpData(1, 0) == CardLevelUpData::Null; }, 1},
      {"level-up at level 1", [&] { return m.GetCardLevelUpData(1, 1).cost; }, 5},
      {"level-up past the table", [&] { return m.GetCardLevelUpData(1, 3) == CardLevelUpData::Null; }, 1},
      {"level-up of a card outside tiers 1 to 4", [&] { return m.GetCardLevelUpData(6, 1) == CardLevelUpData::Null; }, 1},
      {"level-up of a tier without a table", [&] { return m.GetCardLevelUpData(7, 1) == CardLevelUpData::Null; }, 1},
      {"level-up of no card", [&] { return m.GetCardLevelUpData(99, 1) == CardLevelUpData::Null; }, 1},
      {"start energy, Test", [&] { return m.GetStartEnergy(BattleType::Test); }, 10},
      {"start energy, Practice", [&] { return m.GetStartEnergy(BattleType::Practice); }, 4},
      {"start energy, Coop", [&] { return m.GetStartEnergy(BattleType::Coop); }, 6},
      {"battle time, Coop", [&] { return m.GetBattleTime(BattleType::Coop); }, -1},
      {"fever time, Coop", [&] { return m.GetFeverTime(BattleType::Coop); }, -1},
      {"battle time, Dual", [&] { return m.GetBattleTime(BattleType::Dual); }, 180},
      {"fever time, Test", [&] { return m.GetFeverTime(BattleType::Test); }, 60},
      {"charge time in fever, Dual", [&] { return m.GetEnergyChargeTime(BattleType::Dual, true); }, 1},
      {"charge time in fever, Coop", [&] { return m.GetEnergyChargeTime(BattleType::Coop, true); }, 3},
      {"charge amount, Dual", [&] { return m.GetEnergyChargeAmount(BattleType::Dual, false); }, 1},
      {"charge amount in fever, Dual", [&] { return m.GetEnergyChargeAmount(BattleType::Dual, true); }, 2},
      {"charge amount in fever, Coop", [&] { return m.GetEnergyChargeAmount(BattleType::Coop, true); }, 5},
      {"average cost with an unknown type", [&] { return m.CalcAverageCost({1, 42}); }, 1.5},
      {"average cost of none", [&] { return m.CalcAverageCost({}); }, 0},
      {"nexus actions, Coop", [&] { return m.GetNexusActions(BattleType::Coop).size(); }, 0},
      {"nexus actions, Dual", [&] { return m.GetNexusActions(BattleType::Dual).size(); }, 1},
      {"league tier found", [&] { return m.GetLeagueTierData(2).promoteLp; }, 100},
      {"league tier missing", [&] { return m.GetLeagueTierData(5).promoteLp; }, 0},
      {"loot box found", [&] { return m.FindLootBox(LootBoxCategory::Premium).price; }, 100},
      {"loot box missing", [&] { return m.FindLootBox(LootBoxCategory::Normal).price; }, 0},
      {"skill by id", [&] { return m.FindSkillData(1, 11).cooldown; }, 2.0},
      {"skill of a missing id", [&] { return m.FindSkillData(1, 12) == SkillData::Null; }, 1},
      {"skill of a missing card", [&] { return m.FindSkillData(99, 10) == SkillData::Null; }, 1},
      {"card type 0", [&] { return m.GetCard(0) == CardData::Null; }, 1},
      {"card of no type", [&] { return m.FindCard(99).has_value(); }, 0},
      {"card by type", [&] { return m.GetCard(7).cost; }, 4},
      {"event mission ended", [&] { return m.IsEndedEventMission(9, 2001); }, 1},
      {"event mission at its end", [&] { return m.IsEndedEventMission(9, 2000); }, 0},
      {"event mission active at its start", [&] { return m.IsActiveEventMission(9, 1000); }, 1},
      {"unknown event mission ended", [&] { return m.IsEndedEventMission(5, 1); }, 1},
      {"unknown event mission active at 0", [&] { return m.IsActiveEventMission(5, 0); }, 1},
      {"unknown event mission active later", [&] { return m.IsActiveEventMission(5, 1); }, 0},
      {"some event mission active", [&] { return m.ExistsActiveEventMission(1500); }, 1},
      {"no event mission active", [&] { return m.ExistsActiveEventMission(2500); }, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.lookup(), c.expected) << c.what;
}

TEST_F(BalanceDataLookupTest, IndexLimitsFailWithAClearError) {
  // Too high a tier falls back to the last entry, but a negative one has no such fallback. Coop
  // waves have none in either direction: 0 lies before the first wave and 3 after the second.
  const struct {
    const char* what;
    std::function<void()> lookup;
  } cases[] = {
      {"a negative bot tier", [&] { manager.GetBot(-1); }},
      {"a negative nexus tier", [&] { manager.GetNexusHp(BattleType::Dual, TeamType::Red, -1, 0); }},
      {"coop wave 0", [&] { manager.GetNexusHp(BattleType::Coop, TeamType::Red, 0, 0); }},
      {"a coop wave past the list", [&] { manager.GetNexusAttack(BattleType::Coop, TeamType::Blue, 3); }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.lookup(), std::out_of_range) << c.what;

  // With no entries there is no last one to fall back to, so even tier 0 has to throw.
  BalanceDataManager empty(std::make_shared<BalanceData>());
  EXPECT_THROW(empty.GetBot(0), std::out_of_range);
  EXPECT_THROW(empty.GetNexusHp(BattleType::Dual, TeamType::Red, 0, 0), std::out_of_range);
}

TEST_F(BalanceDataLookupTest, SpellCardsFollowTheBattleTypeTierAndTeam) {
  // In Coop, Red gets the coop spells and Blue gets none; the other battle types leave coop spells
  // out. Card 4 is limited to tiers 2 to 4 with both ends included: it appears at 2 and at 4, but
  // not at 0 or 5.
  const struct {
    BattleType type;
    int tier;
    TeamType team;
    std::vector<int> expected;
  } cases[] = {
      {BattleType::Coop, 0, TeamType::Blue, {}},
      {BattleType::Coop, 0, TeamType::Red, {3}},
      {BattleType::Dual, 0, TeamType::Blue, {2}},
      {BattleType::Dual, 2, TeamType::Red, {2, 4}},
      {BattleType::Practice, 4, TeamType::Red, {2, 4}},
      {BattleType::Dual, 5, TeamType::Red, {2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Types(manager.GetSpellCards(c.type, c.tier, c.team)), c.expected)
        << static_cast<int>(c.type) << " tier " << c.tier;
  }
  // The plain lists leave out the hidden card 5 but apply no battle type or tier, so coop spell 3
  // and the tier 5 hero 6 are in them.
  EXPECT_EQ(Types(manager.SpellCards()), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(Types(manager.HeroCards()), (std::vector<int>{1, 6, 7}));
}

TEST_F(BalanceDataLookupTest, SectionsAndListsAreSharedNotCopied) {
  const auto document = manager.BalanceData();
  // Comparing addresses, not values: a copied section would be equal in content and still fail.
  // List equality likewise holds only for the same shared list.
  EXPECT_EQ(manager.Common().get(), &document->common);
  EXPECT_TRUE(manager.EventMissions() == document->mission.eventMissions);
  EXPECT_TRUE(manager.GetCard(1).hero.skills == document->cards[0].hero.skills) << "a copied card shares its lists";
  // Taken before the section is requested, so that the one extra holder can be put down to it.
  const long holders = document.use_count();
  const auto common = manager.Common();
  EXPECT_EQ(document.use_count(), holders + 1) << "a section keeps its document alive";
}

}  // namespace
