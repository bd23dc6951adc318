/*
 * Checks the state a battle world is in once it has been initialised and before its first tick:
 * time limits, bots, decks, teams, nexus, lanes, spawn points, shoves and the cooperative wave
 * schedule. Tests choose a battle type and balance through WorldOptions, build a WorldFixture and
 * then read the resulting entities and buffers. Where a test must catch a failure or hear events
 * raised during setup, it turns initialisation off in the options and calls Initialize itself.
 */
#include "battle/simulation/BattleWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/DeckBufferElement.h"
#include "battle/simulation/components/HitEventBufferElement.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/MinionSpawnTaskData.h"
#include "battle/simulation/components/NexusActionBufferElement.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/TeamComponent.h"
#include "foundation/events/EventBus.h"

namespace {

using namespace world_test;

// The deck buffer hangs on the player's own entity, so the player is looked up by number first.
ecs::DynamicBuffer<DeckBufferElement> Deck(WorldFixture& fixture, int playerNo) {
  return fixture.entities().GetBuffer<DeckBufferElement>(ECSExtensions::FindPlayer(fixture.entities(), playerNo).entity);
}

// Times in the balance are seconds and the battle runs 20 ticks to a second: 180 s ends at tick
// 3600, and a 60 s fever starts 1200 ticks earlier, at 2400.
TEST(WorldSetup, BattleTimeGivesTheEndAndTheFever) {
  struct Case {
    const char* type;
    int battleTime, feverTime;
    int endTick, feverStartTick;
  };
  // An end of -1 means no time limit. A fever longer than the battle gives a negative start: 1200
  // - 90 * 20 = -600.
  const Case cases[] = {
      {"Dual", 180, 60, 3600, 2400},
      {"Practice", 180, 60, 3600, 2400},
      {"Dual", 0, 60, -1, 0},      // under a second: no time limit and no fever
      {"Dual", 60, 60, 1200, 0},   // a fever as long as the battle never starts
      {"Dual", 60, 90, 1200, -600},
      {"Coop", 180, 60, -1, 0},    // waves have no time limit
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.type) + " " + std::to_string(test.battleTime));
    WorldOptions options;
    options.info = MakeBattleInfo(test.type, 1, false);
    options.balance = ModifiedBalance([&](BalanceData& data) {
      // Practice follows the dual times as well, while the Coop row shows that they have no effect
      // there.
      data.dual.battleTime = test.battleTime;
      data.dual.feverTime = test.feverTime;
    });
    WorldFixture fixture(options);
    EXPECT_EQ(fixture.battle().EndTick(), test.endTick);
    EXPECT_EQ(fixture.battle().FeverStartTick(), test.feverStartTick);
    EXPECT_EQ(fixture.battle().Tick(), 0);
  }
}

TEST(WorldSetup, TheBotPlaysOnlyOtherPlayersOfASingleBattle) {
  struct Case {
    const char* type;
    bool single;
    // Its length also sets how many players are checked; Coop has a third, number 2, for the
    // waves.
    std::vector<bool> ai;  // by player number
  };
  const Case cases[] = {
      {"Dual", false, {false, false}},
      {"Dual", true, {false, true}},
      {"Practice", true, {false, true}},
      {"Test", true, {false, false}},
      {"Coop", false, {false, false, false}},
      {"Coop", true, {false, true, false}},  // never the waves
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.type) + (test.single ? " single" : " lockstep"));
    WorldOptions options;
    options.info = MakeBattleInfo(test.type, 1, test.single);
    WorldFixture fixture(options);
    const BalanceData& data = fixture.context.Balance().Data();
    for (std::size_t playerNo = 0; playerNo < test.ai.size(); ++playerNo) {
      const PlayerComponent player = ECSExtensions::FindPlayer(fixture.entities(), static_cast<int>(playerNo));
      EXPECT_EQ(player.ai, test.ai[playerNo]) << "player " << playerNo;
      // The delay is converted from seconds to ticks for bots and stays 0 for the others. The
      // expected value is taken from entry 1 of the bots table.
      EXPECT_EQ(player.aiThinkDelay, player.ai ? fixture.context.TimeToTick(data.bots[1].thinkDelay) : 0);
      // The type is a const char*, so it is wrapped in a string; a bare == would compare pointers.
      // Practice falls through to the dual value, and a Test battle starts with full energy.
      const int startEnergy = test.type == std::string("Coop")   ? data.coop.startEnergy
                              : test.type == std::string("Test") ? data.common.maxEnergy
                                                                 : data.dual.startEnergy;
      EXPECT_EQ(player.energy, startEnergy);
    }
  }
}

// Both players get the same list. The human keeps all ten known cards, while the bot's deck is cut
// to deckSize before the spell entry is added.
TEST(WorldSetup, DecksKeepKnownCardsTrimABotsDeckAndEndWithTheSpellEntry) {
  Core::BattleInfo info = MakeBattleInfo("Dual", 1, true);
  std::vector<Core::BattlePlayerInfo> players = info.players.Items();
  std::vector<Tuple> cards = players[0].cards.Items();
  cards.insert(cards.begin() + 2, {424242, 1});  // a card this document does not know
  cards.push_back({1004, 3});
  cards.push_back({1006, 3});
  for (auto& player : players) player.cards = SharedList<Tuple>(cards);  // ten known cards each
  info.players = SharedList<Core::BattlePlayerInfo>(players);
  WorldOptions options;
  options.info = info;
  WorldFixture fixture(options);
  const int deckSize = fixture.context.Balance().Common().deckSize;

  ecs::DynamicBuffer<DeckBufferElement> mine = Deck(fixture, 0);
  ASSERT_EQ(mine.Length(), 11);  // every known card, then the spell entry
  // The unknown card at index 2 was dropped and the later ones moved up, so deck slot 2 holds what
  // was fourth in the list.
  EXPECT_EQ(mine[2].type, cards[3].x);
  EXPECT_TRUE(mine[10].isSpell);
  ecs::DynamicBuffer<DeckBufferElement> bots = Deck(fixture, 1);
  EXPECT_EQ(bots.Length(), deckSize + 1);
  // The spell entry follows the trimmed cards, so its index equals deckSize and it does not count
  // towards that limit.
  EXPECT_TRUE(bots[deckSize].isSpell);
  for (int i = 0; i < deckSize; ++i) EXPECT_NE(bots[i].type, 424242);
}

TEST(WorldSetup, ATestBattleDealsNoSpells) {
  WorldOptions options;
  options.info = MakeBattleInfo("Test", 1, true);
  WorldFixture fixture(options);
  // A Dual deck ends with a spell entry; here no entry may be one.
  for (const DeckBufferElement& entry : Deck(fixture, 0)) EXPECT_FALSE(entry.isSpell);
}

TEST(WorldSetup, APlayerWithoutADeckFailsTheSetUp) {
  Core::BattleInfo info = MakeBattleInfo("Dual", 1, false);
  std::vector<Core::BattlePlayerInfo> players = info.players.Items();
  players[1].cards = SharedList<Tuple>();
  info.players = SharedList<Core::BattlePlayerInfo>(players);
  WorldOptions options;
  options.info = info;
  // Keeps the fixture from initialising the world, so the exception is raised inside the try block
  // below.
  options.initialize = false;
  WorldFixture fixture(options);
  try {
    fixture.world->Initialize();
    FAIL() << "no failure";
  } catch (const std::runtime_error& error) {
    // The message ends with the team of the player whose deck is empty, here player 1.
    EXPECT_STREQ(error.what(), "no deck. Blue");
  }
}

TEST(WorldSetup, ThePlayersStandWithTheirTeamsAndAnyOtherTeamWithBlue) {
  Core::BattleInfo info = MakeBattleInfo("Dual", 1, false);
  std::vector<Core::BattlePlayerInfo> players = info.players.Items();
  // A team that is neither Red nor Blue; the player must still be attached to an existing team
  // entity.
  players[1].team = TeamType::None;
  info.players = SharedList<Core::BattlePlayerInfo>(players);
  WorldOptions options;
  options.info = info;
  WorldFixture fixture(options);
  ecs::World& world = fixture.entities();
  auto teamOf = [&](int playerNo) {
    // Reads the team through the player's teamEntity, since that link is what the setup has to get
    // right.
    return world.Get<TeamComponent>(ECSExtensions::FindPlayer(world, playerNo).teamEntity).team;
  };
  EXPECT_EQ(teamOf(0), TeamType::Red);
  EXPECT_EQ(teamOf(1), TeamType::Blue);
}

// Which end a team stands on depends on the viewing user, so the expected position and facing are
// worked out from the side the battle reports for Red.
TEST(WorldSetup, TheNexusStandAtTheLayoutsEndsWithTheirBalanceValues) {
  struct Case {
    const char* type;
    const char* userId;
    int redHp;
    float scale;
  };
  const Case cases[] = {
      {"Dual", "red", 3200, 0.15f},   // the players' highest tier, 1
      {"Dual", "blue", 3200, 0.15f},  // the Blue client sees Red on the right
      {"Coop", "red", 6000, 0.3f},    // wave 1
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.type) + " as " + test.userId);
    WorldOptions options;
    options.info = MakeBattleInfo(test.type, 1, false);
    options.userId = test.userId;
    std::vector<ecs::Entity> spawned;
    WorldOptions deferred = options;
    // The nexus spawn during Initialize, so the subscription has to be in place before it runs.
    deferred.initialize = false;
    WorldFixture fixture(deferred);
    EventSubscription counting =
        fixture.context.Events().unitSpawned.Subscribe([&](const EntityEventData& e) { spawned.push_back(e.entity); });
    fixture.world->Initialize();
    ecs::World& world = fixture.entities();
    const ParameterComponent red = world.Get<ParameterComponent>(ECSExtensions::FindNexus(world, TeamType::Red));
    const SideType redSide = fixture.battle().GetSide(TeamType::Red);
    EXPECT_EQ(red.side, redSide);
    EXPECT_EQ(red.unitType, UnitType::Nexus);
    EXPECT_EQ(std::tuple(red.hp, red.maxHp), std::tuple(test.redHp, test.redHp));
    EXPECT_EQ(fixture.battle().GetHp(TeamType::Red), test.redHp);
    // The layout's 8 world units become 800 in record units. The sign follows the side, and the
    // facing checked next points towards the middle.
    EXPECT_EQ(red.position.x, redSide == SideType::Left ? -800 : 800);
    EXPECT_EQ(red.orgDirection, redSide == SideType::Left ? 1.0f : -1.0f);
    EXPECT_EQ(red.scale, test.scale);
    EXPECT_EQ(red.targetingFilter, TargetingFilter::Ground | TargetingFilter::Air);
    EXPECT_EQ(red.attackStyle, AttackStyleType::Throw);
    EXPECT_EQ(red.attackDist, 450.0f);
    // One event for each nexus, with Red's first.
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0], ECSExtensions::FindNexus(world, TeamType::Red));
    const ecs::DynamicBuffer<HitEventBufferElement> hits = world.GetBuffer<HitEventBufferElement>(spawned[0]);
    ASSERT_EQ(hits.Length(), 1);
    // At 20 ticks a second, 0.3 s comes to tick 6.
    EXPECT_EQ(std::tuple(hits[0].type, hits[0].tick), std::tuple(HitEventType::Attack1, 6));  // 0.3 s
  }
}

TEST(WorldSetup, BothTeamsGetTheLanesBetweenTheNexusLessTheLaneOffset) {
  WorldFixture fixture;
  const BattleLayout& layout = BuiltInBattleData()->layout;
  ecs::World& world = fixture.entities();
  // Each team entity carries its own lane buffer, and both must hold the same lanes.
  for (ecs::Entity team : world.CreateQuery(ecs::With<TeamComponent>{}).Entities()) {
    const ecs::DynamicBuffer<Lane> lanes = world.GetBuffer<Lane>(team);
    ASSERT_EQ(lanes.Length(), static_cast<int>(layout.lanes.size()));
    for (int i = 0; i < lanes.Length(); ++i) {
      EXPECT_EQ(lanes[i].id, i + 1);
      // A lane's depth is its layout offset added to the height of the first nexus, while ids
      // count from 1.
      EXPECT_EQ(lanes[i].depth, layout.nexusLocations[0].y + layout.lanes[static_cast<std::size_t>(i)]);
      // The offset comes off at both ends: (8 - 0.8) * 100 = 720.
      EXPECT_EQ(lanes[i].range, Int2(-720, 720));  // nexus at -8 and 8, offset 0.8
    }
  }
}

TEST(WorldSetup, SpawnPointsStandOffTheNexusTheyArePlacedFrom) {
  WorldFixture fixture;  // front offset 1.6, back offset 4.5
  const GameSettings& settings = fixture.world->Settings();
  struct Case {
    SideType side;
    SpawnLoc type;
    float x;
  };
  // Front is measured from the side's own nexus and Back from the opposite one: for Left, -8 + 1.6
  // = -6.4 and 8 - 4.5 = 3.5. The values are written as float sums because the comparison below is
  // exact and a rounded literal might differ in the last bit.
  const Case cases[] = {{SideType::Left, SpawnLoc::Front, -8.0f + 1.6f},
                        {SideType::Left, SpawnLoc::Back, 8.0f - 4.5f},
                        {SideType::Right, SpawnLoc::Front, 8.0f - 1.6f},
                        {SideType::Right, SpawnLoc::Back, -8.0f + 4.5f}};
  for (const Case& test : cases) {
    const eng::Vector3 position = settings.GetSpawnPosition(test.side, test.type);
    EXPECT_EQ(position.x, test.x);
    EXPECT_EQ(position.y, BuiltInBattleData()->layout.spawnLocations[0].position.y);
  }
}

TEST(WorldSetup, TheShoveListFollowsTheBattleType) {
  for (const char* type : {"Dual", "Coop"}) {
    SCOPED_TRACE(type);
    WorldOptions options;
    options.info = MakeBattleInfo(type, 1, false);
    WorldFixture fixture(options);
    std::vector<std::tuple<int, int>> shoves;
    for (const NexusActionBufferElement& shove :
         fixture.entities().GetBuffer<NexusActionBufferElement>(fixture.world->Entity())) {
      shoves.emplace_back(shove.time, shove.shoveDist);
    }
    using Shoves = std::vector<std::tuple<int, int>>;
    // Each pair is a time and a distance. In Coop the buffer is still there to be read, but it is
    // empty.
    const Shoves expected = type == std::string("Dual") ? Shoves{{2400, 100}, {3000, 100}} : Shoves{};
    EXPECT_EQ(shoves, expected);
    // The spawn task buffer exists only in a cooperative battle, so code that reads it has to know
    // the type or ask HasBuffer first.
    EXPECT_EQ(fixture.entities().HasBuffer<MinionSpawnTaskData>(fixture.world->Entity()),
              type == std::string("Coop"));
  }
}

// One cooperative wave made to measure; the nexus values come from the built-in first wave.
std::shared_ptr<const BalanceData> OneWave(int normalCount, std::vector<CoopSpawnerData> normals, int midBossCount = 0,
                                           std::vector<CoopSpawnerData> midBosses = {}) {
  return ModifiedBalance([&](BalanceData& data) {
    // Starting from a copy of the first built-in wave keeps the fields not set below, the nexus
    // values among them.
    CoopWaveData wave = data.coop.waves[0];
    wave.normalSpawnCount = normalCount;
    wave.normalSpawners = SharedList<CoopSpawnerData>(normals);
    wave.midBossSpawnCount = midBossCount;
    // Without mid-bosses the wave has no boss entry at all, so its schedule ends with the normal
    // spawns.
    if (midBosses.empty()) {
      wave.bossSpawners = SharedList<CoopBossSpawnerData>();
    } else {
      CoopBossSpawnerData boss;
      boss.midBossSpawners = SharedList<CoopSpawnerData>(midBosses);
      // The last three values that matter to the schedule are the scale ratio, a delay of 4 s and
      // a count of 1.
      boss.bossSpawner = {9201, 3, 0.0f, 0.0f, 0.0f, 4.0f, 1};
      wave.bossSpawners = SharedList<CoopBossSpawnerData>({boss});
    }
    // Replaces the whole list, so the battle has exactly one wave.
    data.coop.waves = SharedList<CoopWaveData>({wave});
  });
}

// Copies the tasks out in buffer order, so the result stays usable after the fixture is gone.
std::vector<MinionSpawnTaskData> Schedule(WorldFixture& fixture) {
  std::vector<MinionSpawnTaskData> tasks;
  for (const MinionSpawnTaskData& task :
       fixture.entities().GetBuffer<MinionSpawnTaskData>(fixture.world->Entity())) {
    tasks.push_back(task);
  }
  return tasks;
}

TEST(CoopSchedule, SpawnersArePickedAsTheirCountsAllow) {
  // The fields are type, level, hp ratio, attack ratio, scale ratio, delay in seconds and count.
  const CoopSpawnerData unlimited{9101, 1, 0.0f, 0.0f, 0.0f, 1.5f, -1};
  const CoopSpawnerData once{9103, 2, 0.5f, 1.5f, 1.2f, 2.0f, 0};
  const CoopSpawnerData midBoss{9105, 2, 0.0f, 0.0f, 0.0f, 3.0f, -1};
  struct Case {
    const char* what;
    std::shared_ptr<const BalanceData> balance;
    std::vector<std::tuple<int, bool, int>> tasks;  // (type, boss, delay)
  };
  // Each delay is the previous one plus the new spawner's own, except that the first is 1. With
  // 1.5 s, or 30 ticks, that gives 1, 31, 61. In the last case the mid-boss adds 60 ticks to reach
  // 61 and the boss adds 80 to reach 141. Three mid-bosses are asked for, but the list is used up
  // after one and the rest are skipped.
  const Case cases[] = {
      {"a negative count is picked any number of times; the first spawn has delay 1", OneWave(3, {unlimited}),
       {{9101, false, 1}, {9101, false, 31}, {9101, false, 61}}},
      {"a count of 0 is used once, like 1", OneWave(1, {once}), {{9103, false, 1}}},
      {"a mid-boss with a negative count is used once and adds its own delay; the boss comes last",
       OneWave(1, {unlimited}, 3, {midBoss}), {{9101, false, 1}, {9105, false, 61}, {9201, true, 141}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    WorldOptions options;
    options.info = MakeBattleInfo("Coop", 5, false);
    options.balance = test.balance;
    WorldFixture fixture(options);
    std::vector<std::tuple<int, bool, int>> tasks;
    for (const MinionSpawnTaskData& task : Schedule(fixture)) {
      // Waves are numbered from 1, although the list they come from starts at index 0.
      EXPECT_EQ(task.wave, 1);
      tasks.emplace_back(task.type, task.isBoss, task.delay);
    }
    EXPECT_EQ(tasks, test.tasks);
  }
  WorldOptions options;
  options.info = MakeBattleInfo("Coop", 5, false);
  options.balance = OneWave(1, {once});
  WorldFixture fixture(options);
  const MinionSpawnTaskData task = Schedule(fixture).at(0);
  // The three ratios differ from each other, so a mix-up between them would show.
  EXPECT_EQ(std::tuple(task.level, task.atkRatio, task.scaleRatio, task.hpRatio), std::tuple(2, 1.5f, 1.2f, 0.5f));
}

TEST(CoopSchedule, RunningOutOfNormalSpawnersFailsTheSetUp) {
  WorldOptions options;
  options.info = MakeBattleInfo("Coop", 5, false);
  // Two spawns are asked of a single spawner whose count is 1, so the second pick finds nothing
  // left. Unlike a shortage of mid-bosses, this stops the setup with an exception.
  options.balance = OneWave(2, {{9103, 1, 0.0f, 0.0f, 0.0f, 1.0f, 1}});
  options.initialize = false;
  WorldFixture fixture(options);
  EXPECT_THROW(fixture.world->Initialize(), std::out_of_range);
}

TEST(CoopSchedule, TheSameSeedGivesTheSameScheduleAndLeavesTheBattleGeneratorAlone) {
  auto schedule = [](int seed) {
    WorldOptions options;
    options.info = MakeBattleInfo("Coop", seed, false);
    WorldFixture fixture(options);
    // The battle's generator must still be in the state a fresh one has for this seed. Drawing the
    // schedule from it would shift the random results that follow in the battle.
    EXPECT_EQ(fixture.battle().RandomState(), BattleRandom::FromSeed(seed).State());
    std::vector<std::tuple<int, int, int, bool>> tasks;
    for (const MinionSpawnTaskData& t : Schedule(fixture)) tasks.emplace_back(t.wave, t.type, t.delay, t.isBoss);
    return tasks;
  };
  const auto first = schedule(17);
  EXPECT_FALSE(first.empty());
  // A second fixture built from the same seed must repeat every wave, type, delay and boss flag in
  // the same order.
  EXPECT_EQ(schedule(17), first);
  EXPECT_NE(schedule(18), first);
}

}  // namespace
