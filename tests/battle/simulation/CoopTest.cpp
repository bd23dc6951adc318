/*
 * Covers scripted shoves that push both nexus inward, the change from one cooperative wave to the
 * next, and the end of a battle by its last wave or by time. The fixtures on RulesWorld mostly
 * call a single stage with a chosen tick and look at the components and events it leaves. The
 * other tests run a HarnessClient tick by tick from the start. Listeners are attached before the
 * action and gather into vectors, which are then compared in order. Times in seconds become ticks
 * at 20 a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ProjectileFixture.h"
#include "battle/simulation/BattleEndRules.h"
#include "battle/simulation/BattleLookups.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/MinionSpawnTaskData.h"
#include "battle/simulation/components/NexusActionBufferElement.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "harness/BattleHarness.h"

namespace {

using namespace rules_test;
using battle_harness::HarnessClient;
using battle_harness::RunTicks;

// ---- scripted nexus shoves ----

// The field of the example: nexus at 1000 and 9000, lanes from 1200 to 8800.
class Shoves : public ::testing::Test {
 protected:
  // The listeners are attached after the units are placed and before a stage runs. Each nexus
  // stands 200 outside its end of the lanes.
  void SetUp() override {
    for (TeamType team : {TeamType::Red, TeamType::Blue}) {
      world.World().GetBuffer<Lane>(world.Team(team))[0].range = Int2{1200, 8800};
    }
    redNexus = world.Place(Idle(world.Nexus(TeamType::Red, 1000)));
    blueNexus = world.Place(Idle(world.Nexus(TeamType::Blue, 9000)));
    _moved = world.Context().Events().nexusMoved.Subscribe([this](const EntityEventData& e) { moved.push_back(e.entity); });
    world.System().NexusActions().SetShoveListener([this](const NexusShoveCamera& camera) { cameras.push_back(camera); });
  }
  // An action is a tick and a distance. The buffer keeps the order of the list, and that order
  // matters to the stage.
  void Schedule(std::vector<NexusActionBufferElement> actions) {
    auto buffer = world.World().GetBuffer<NexusActionBufferElement>(world.BattleEntity());
    for (const NexusActionBufferElement& action : actions) buffer.Add(action);
  }
  // Runs the shove stage alone: no unit walks or attacks, so a changed position comes from the
  // shove.
  void RunStage(int tick) { world.System().UpdateNexusAction(world.BattleEntity(), tick); }
  Int2 LaneRange(TeamType team) { return world.World().GetBuffer<Lane>(world.Team(team))[0].range; }

  RulesWorld world;
  Entity redNexus;
  Entity blueNexus;
  std::vector<Entity> moved;
  std::vector<NexusShoveCamera> cameras;

 private:
  // Declared last, so it is destroyed first, while the vector its handler writes to still exists.
  EventSubscription _moved;
};

// A shove of 300 takes the nexus from 1000 to 1300 and from 9000 to 8700 and draws both lane ends
// in by the same 300. A unit is held at the end it walks towards: red at 8600 goes back to 8500,
// blue at 1400 to 1500. Red at 1300 lies below 1500, its own start, and stays.
TEST_F(Shoves, BothNexusMoveInTheLanesShortenAndUnitsAreHeldInside) {
  const Entity redAhead = world.Place(Idle(world.Hero(TeamType::Red, 8600, 1)));    // beyond the new end
  const Entity blueAhead = world.Place(Idle(world.Hero(TeamType::Blue, 1400, 2)));  // beyond its end too
  const Entity redBehind = world.Place(Idle(world.Hero(TeamType::Red, 1300, 3)));   // behind its start
  Schedule({{7, 300}});
  RunStage(6);
  EXPECT_TRUE(moved.empty());
  RunStage(7);
  EXPECT_EQ(world.X(redNexus), 1300);
  EXPECT_EQ(world.X(blueNexus), 8700);
  EXPECT_EQ(LaneRange(TeamType::Red), (Int2{1500, 8500}));
  EXPECT_EQ(LaneRange(TeamType::Blue), (Int2{1500, 8500}));
  EXPECT_EQ(moved, (std::vector<Entity>{redNexus, blueNexus}));
  EXPECT_EQ(world.X(redAhead), 8500);
  EXPECT_EQ(world.X(blueAhead), 1500);
  EXPECT_EQ(world.X(redBehind), 1300) << "the bound behind a unit is never held";
  ASSERT_EQ(cameras.size(), 1u);
  EXPECT_FLOAT_EQ(cameras[0].shakeDuration, 0.25f);
  EXPECT_FLOAT_EQ(cameras[0].orthoSizeReduction, 0.0f) << "without a layout the camera only shakes";
  EXPECT_EQ(world.World().GetBuffer<NexusActionBufferElement>(world.BattleEntity()).Length(), 0);
}

// The ticks are in rising order, so each action is at the head of the list when its tick comes:
// 100 + 200 + 50 moves each nexus by 350.
TEST_F(Shoves, EachRunsOnceAtItsTickInListOrder) {
  Schedule({{0, 100}, {5, 200}, {9, 50}});
  for (int tick = 0; tick < 12; ++tick) RunStage(tick);
  EXPECT_EQ(world.X(redNexus), 1350);
  EXPECT_EQ(world.X(blueNexus), 8650);
  EXPECT_EQ(cameras.size(), 3u);
}

// The stage looks at the head of the list and runs it on an exact match of ticks. Here 10 runs at
// tick 10, then 5 is at the head and its tick is gone, so it stays and 20 behind it does not run
// either. Lists therefore have to be in rising order.
TEST_F(Shoves, AShoveWhoseTickHasPassedHoldsBackTheRest) {
  Schedule({{10, 100}, {5, 200}, {20, 50}});
  for (int tick = 0; tick < 30; ++tick) RunStage(tick);
  EXPECT_EQ(world.X(redNexus), 1100);
  EXPECT_EQ(world.World().GetBuffer<NexusActionBufferElement>(world.BattleEntity()).Length(), 2);
}

TEST_F(Shoves, ALivingUnitIsHeldInTheTickOfTheShove) {
  Schedule({{0, 300}});
  // At 8790 the unit is inside the old end of 8800 and outside the new one of 8500. It does not
  // walk, so the shove alone can move it.
  ParameterComponent walker = world.Hero(TeamType::Red, 8790, 1);
  walker.notMoving = true;
  const Entity unit = world.Place(walker);
  world.Advance();  // the whole tick, shove stage included
  EXPECT_EQ(world.X(unit), 8500);
}

// Spawn points move with the nexus they were placed from; the built-in field is set up from both.
TEST(BattleShoves, SpawnPointsFollowTheirNexusAndTheCameraClosesInByTheShovesLeft) {
  auto balance = battle_harness::ModifiedBalance([](BalanceData& data) {
    // Given in seconds and distance: these fall on ticks 10, 12 and 14.
    data.dual.nexusActions = SharedList<NexusActionData>(
        {NexusActionData{0.5f, 150}, NexusActionData{0.6f, 10}, NexusActionData{0.7f, 10}});
  });
  // Works on a copy, so that the built-in data keeps its own layout.
  auto data = std::make_shared<BattleData>(*battle_harness::BuiltInBattleData());
  data->layout.battleSettings = {true, {0.25f, 0.5f}};
  HarnessClient client({.userId = "red", .balance = balance, .data = data, .autoPlay = false});
  Core::BattleInfo info = battle_harness::MakeBattleInfo("Dual", 4, true);
  client.Start(info);
  client.GetBattle().SetState(BattleState::Playing);
  std::vector<float> reductions;
  client.System().NexusActions().SetShoveListener(
      [&reductions](const NexusShoveCamera& camera) { reductions.push_back(camera.orthoSizeReduction); });
  // A copy from before the shove; the comparison would mean nothing if it followed the changes.
  const std::vector<SpawnLocation> before = client.World().Settings().SpawnLocations();
  ecs::World& world = client.Context().EntityWorld();
  const int redX = world.Get<ParameterComponent>(ECSExtensions::FindNexus(world, SideType::Left)).position.x;
  RunTicks(client, 11);
  ASSERT_FALSE(client.HasFailed()) << client.World().FailureReason();
  const std::vector<SpawnLocation>& after = client.World().Settings().SpawnLocations();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    // True for the front points of the left side and for the points of the right side that are not
    // front: those are placed from the left nexus and move right with it. A shove of 150 is 1.5 in
    // spawn positions.
    const bool fromLeftNexus = (before[i].side == SideType::Left) == (before[i].type == SpawnLoc::Front);
    EXPECT_FLOAT_EQ(after[i].position.x, before[i].position.x + (fromLeftNexus ? 1.5f : -1.5f)) << i;
    EXPECT_FLOAT_EQ(after[i].position.y, before[i].position.y);
  }
  EXPECT_EQ(world.Get<ParameterComponent>(ECSExtensions::FindNexus(world, SideType::Left)).position.x, redX + 150);
  // Two shoves still to come use the last entry, as does one; the last shove the first.
  RunTicks(client, 4);
  // The number of shoves left picks the entry, held to the last index: 2 and 1 left give 0.5, none
  // left gives 0.25.
  EXPECT_EQ(reductions, (std::vector<float>{0.5f, 0.5f, 0.25f}));
}

// ---- the wave change ----

constexpr int kMinion = kMelee;  // two to a scheduled entry
constexpr int kBoss = 102;       // one

std::vector<CardData> WaveCards() {
  CardData minion = battle_test::MakeCard(kMinion, CardCategory::Hero);
  minion.hero.spawnCount = 2;
  CardData boss = battle_test::MakeCard(kBoss, CardCategory::Hero);
  return {minion, boss};
}

// Index i holds wave i + 1. Wave 2, the one the fixture changes to, has 1500 hit points and attack
// 80 for red, 2000 and 90 for blue.
void ThreeWaves(BalanceData& data) {
  std::vector<CoopWaveData> waves(3);
  for (int i = 0; i < 3; ++i) {
    waves[static_cast<std::size_t>(i)].redNexusHp = 1000 + 500 * i;
    waves[static_cast<std::size_t>(i)].blueNexusHp = 1500 + 500 * i;
    waves[static_cast<std::size_t>(i)].redNexusAttack = 70 + 10 * i;
    waves[static_cast<std::size_t>(i)].blueNexusAttack = 80 + 10 * i;
  }
  data.coop.waves = SharedList<CoopWaveData>(std::move(waves));
}

// The values go in by position, and the ratios are attack 1.5, scale 1.2 and hit points 2.0, in
// that order. As they differ, a swap shows in the spawner checks.
MinionSpawnTaskData Task(int wave, int type, int delay, bool isBoss = false) {
  return MinionSpawnTaskData{wave, isBoss, type, 3, delay, 1.5f, 1.2f, 2.0f};
}

class WaveChange : public ::testing::Test {
 protected:
  WaveChange() : world(false, WaveCards(), ThreeWaves) {}

  void SetUp() override {
    Battle& battle = world.GetBattle();
    battle.SetState(BattleState::Playing);
    // SetWave takes the current tick as the start of the wave, so tick 1 is set first and 500
    // after it. The wave has then lasted 499 ticks.
    battle.SetTick(1);
    battle.SetWave(1);
    battle.SetTick(500);
    redNexus = world.Place(world.Nexus(TeamType::Red, -900));
    blueNexus = world.Place(world.Nexus(TeamType::Blue, 900));
    ParameterComponent red = world.Get(redNexus);
    // Red has lost 300 hit points, which the change of wave has to carry over.
    red.hp = 700;
    red.maxHp = 1000;
    world.Set(red);
    ParameterComponent blue = world.Get(blueNexus);
    blue.hp = 0;
    world.Set(blue);
    // Differs from the component's 700, so a change that wrote the team total would show.
    battle.SetHp(TeamType::Red, 5);
    EventBus& events = world.Context().Events();
    _subscriptions.push_back(events.waveEnded.Subscribe([this](const WaveEndEventData& e) { ended.push_back(e); }));
    _subscriptions.push_back(events.waveStarted.Subscribe([this](const WaveStartEventData& e) { started.push_back(e); }));
    _subscriptions.push_back(events.battleEnded.Subscribe([this](int team) { winners.push_back(team); }));
  }
  // Adds the buffer even for an empty list, which stands for a schedule with nothing left.
  void ScheduleTasks(std::vector<MinionSpawnTaskData> tasks) {
    auto buffer = world.World().AddBuffer<MinionSpawnTaskData>(world.BattleEntity());
    for (const MinionSpawnTaskData& task : tasks) buffer.Add(task);
  }
  void Advance() { world.System().Coop().AdvanceCoopWave(500, world.BattleEntity()); }

  RulesWorld world;
  Entity redNexus;
  Entity blueNexus;
  std::vector<WaveEndEventData> ended;
  std::vector<WaveStartEventData> started;
  std::vector<int> winners;

 private:
  std::vector<EventSubscription> _subscriptions;
};

TEST_F(WaveChange, EndsTheWaveClearsTheFieldAndSchedulesTheNext) {
  const Entity redHero = world.Place(world.Hero(TeamType::Red, 0, 1));
  const Entity minion = world.Place(world.Hero(TeamType::Blue, 300, 2));
  const Entity damage = world.World().CreateEntity(DamageComponent{DamageType::Melee, minion, redNexus, 50, 0, 501});
  const Entity spawner = world.World().CreateEntity(SpawnerComponent{});
  // The order counts: the list is read from its end, so the boss gets id 1 although it stands
  // second.
  ScheduleTasks({Task(2, kMinion, 1), Task(2, kBoss, 10, true), Task(3, kMinion, 20)});

  Advance();

  // 499 ticks at 20 a second: 24.95 s, in whole seconds rounded up.
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].wave, 1);
  EXPECT_FLOAT_EQ(ended[0].time, 25.0f);
  EXPECT_EQ(world.GetBattle().Wave(), 2);
  EXPECT_EQ(world.GetBattle().WaveStartTick(), 500);
  // Units of both teams fall, the players' own included, and their entities stay with 0 hit
  // points.
  EXPECT_EQ(world.Hp(redHero), 0);
  EXPECT_EQ(world.Hp(minion), 0);
  EXPECT_TRUE(world.Dead(minion) && world.Dead(redHero)) << "marked dead, so later splash and caps skip them";
  EXPECT_FALSE(world.Dead(redNexus));
  EXPECT_TRUE(world.log.damaged.empty()) << "no damage and no death events";
  // Pending damage has to go, since it is due at 501 and aimed at a nexus that lives on.
  EXPECT_FALSE(world.World().Exists(damage)) << "at once";
  EXPECT_FALSE(world.World().Exists(spawner));

  // From the end of the list: the boss first, then the two minions of the first entry, 5 ticks apart.
  const std::vector<SpawnerComponent> spawners = world.All<SpawnerComponent>();
  ASSERT_EQ(spawners.size(), 3u);
  EXPECT_EQ(spawners[0].cardType, kBoss);
  EXPECT_TRUE(spawners[0].isBoss);
  EXPECT_EQ(spawners[0].tick, 510);
  EXPECT_EQ(spawners[0].id, 1);
  for (int i : {1, 2}) {
    EXPECT_EQ(spawners[static_cast<std::size_t>(i)].cardType, kMinion);
    EXPECT_EQ(spawners[static_cast<std::size_t>(i)].id, i + 1);
    EXPECT_FALSE(spawners[static_cast<std::size_t>(i)].isBoss);
  }
  // 500 plus the delay of 1; the second of the pair comes 5 ticks later.
  EXPECT_EQ(spawners[1].tick, 501);
  EXPECT_EQ(spawners[2].tick, 506);
  for (const SpawnerComponent& s : spawners) {
    EXPECT_EQ(s.playerNo, 2);
    EXPECT_TRUE(s.isMinion);
    EXPECT_EQ(s.level, 3);
    EXPECT_FLOAT_EQ(s.atkRatio, 1.5f);
    EXPECT_FLOAT_EQ(s.hpRatio, 2.0f);
    EXPECT_FLOAT_EQ(s.scaleRatio, 1.2f);
  }
  const auto tasks = world.World().GetBuffer<MinionSpawnTaskData>(world.BattleEntity());
  ASSERT_EQ(tasks.Length(), 1);
  EXPECT_EQ(tasks[0].wave, 3);

  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].wave, 2);
  EXPECT_EQ(started[0].boss, kBoss);

  // The players' nexus keeps the damage it took; the waves' one comes back full.
  const ParameterComponent red = world.Get(redNexus);
  EXPECT_EQ(red.maxHp, 1500);
  // 1500 less the 300 already lost.
  EXPECT_EQ(red.hp, 1200);
  EXPECT_EQ(red.attack, 80);
  const ParameterComponent blue = world.Get(blueNexus);
  EXPECT_EQ(blue.maxHp, 2000);
  EXPECT_EQ(blue.hp, 2000);
  EXPECT_EQ(blue.attack, 90);
  EXPECT_EQ(world.GetBattle().GetHp(TeamType::Red), 5) << "the feed shows it after the next damage or heal";
  EXPECT_TRUE(winners.empty());
}

// Having no entries for wave 2 is not the same as being past the last: the entry for wave 3 keeps
// the battle going. With no boss entry the event carries -1.
TEST_F(WaveChange, AWaveWithoutSpawnsOfItsOwnStartsEmptyWhileLaterOnesRemain) {
  ScheduleTasks({Task(3, kMinion, 1)});
  Advance();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].wave, 2);
  EXPECT_EQ(started[0].boss, -1);
  EXPECT_TRUE(world.All<SpawnerComponent>().empty());
  EXPECT_EQ(world.Get(blueNexus).hp, 2000);
}

// The empty schedule makes this the last wave, although the balance holds three. The end of the
// wave is still raised, and the battle ends without the steps that prepare a next one.
TEST_F(WaveChange, TheLastWaveEndsTheBattleWithTheRedWin) {
  ScheduleTasks({});
  Advance();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].wave, 1);
  EXPECT_EQ(winners, (std::vector<int>{static_cast<int>(TeamType::Red)}));
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(world.Get(blueNexus).hp, 0) << "nothing is reset";
  EXPECT_EQ(world.Get(redNexus).hp, 700);
}

// A finished battle must not start another wave, even with a fallen nexus and a task ready.
TEST_F(WaveChange, NothingChangesOutsidePlay) {
  ScheduleTasks({Task(2, kMinion, 1)});
  world.GetBattle().SetState(BattleState::Done);
  Advance();
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(world.GetBattle().Wave(), 1);
  EXPECT_TRUE(world.All<SpawnerComponent>().empty());
}

// The new hit points are the new maximum less what was lost: at 700 of 1000 a maximum of 1500
// gives 1200 and one of 500 gives 200. A full recovery ignores the loss and gives 1500.
struct NexusChangeCase {
  // Used as the test name without conversion, so it may hold no spaces.
  const char* name;
  int hp;
  int maxHp;
  int newMaxHp;
  bool fullRecovery;
  int expectedHp;
};

class NexusChange : public ::testing::TestWithParam<NexusChangeCase> {};

TEST_P(NexusChange, CarriesTheLostHitPointsOverUnlessHealedFull) {
  const NexusChangeCase& c = GetParam();
  RulesWorld world;
  ParameterComponent nexus = world.Nexus(TeamType::Red, -900);
  nexus.hp = c.hp;
  nexus.maxHp = c.maxHp;
  const Entity entity = world.Place(nexus);
  world.System().Coop().ChangeNexusAttackAndMaxHp(TeamType::Red, 123, c.newMaxHp, c.fullRecovery);
  EXPECT_EQ(world.Hp(entity), c.expectedHp);
  EXPECT_EQ(world.Get(entity).maxHp, c.newMaxHp);
  EXPECT_EQ(world.Get(entity).attack, 123);
}

INSTANTIATE_TEST_SUITE_P(Cases, NexusChange,
                         ::testing::Values(NexusChangeCase{"SameMaximum", 700, 1000, 1000, false, 700},
                                           NexusChangeCase{"HigherMaximum", 700, 1000, 1500, false, 1200},
                                           NexusChangeCase{"LowerMaximum", 700, 1000, 500, false, 200},
                                           NexusChangeCase{"Untouched", 1000, 1000, 1500, false, 1500},
                                           NexusChangeCase{"Full", 700, 1000, 1500, true, 1500}),
                         [](const ::testing::TestParamInfo<NexusChangeCase>& info) { return std::string(info.param.name); });

// ---- a whole cooperative battle ----

struct WaveEvents {
  // The handlers capture this, so the object has to stay where it was built, and the context has
  // to outlive it.
  explicit WaveEvents(BattleContext& context) : _context(context) {
    EventBus& events = context.Events();
    _subscriptions.Add(events.waveStarted.Subscribe([this](const WaveStartEventData& e) {
      started.push_back(e);
      startTicks.push_back(_context.GetBattle().Tick());
    }));
    _subscriptions.Add(events.waveEnded.Subscribe([this](const WaveEndEventData& e) { ended.push_back(e); }));
    _subscriptions.Add(events.battleEnded.Subscribe([this](int team) { winners.push_back(team); }));
  }
  std::vector<WaveStartEventData> started;
  std::vector<int> startTicks;
  std::vector<WaveEndEventData> ended;
  std::vector<int> winners;

 private:
  BattleContext& _context;
  EventSubscriptions _subscriptions;
};

std::unique_ptr<HarnessClient> StartCoop(int seed) {
  auto client = std::make_unique<HarnessClient>(battle_harness::ClientSetup{.userId = "red", .autoPlay = false});
  client->Start(battle_harness::MakeBattleInfo("Coop", seed, true));
  client->OnBattleStarted();
  return client;
}

ParameterComponent NexusOf(HarnessClient& client, TeamType team) {
  ecs::World& world = client.Context().EntityWorld();
  return world.Get<ParameterComponent>(ECSExtensions::FindNexus(world, team));
}

// Takes the hit points away directly, without damage or its events; the next tick finds the nexus
// fallen.
void Fell(HarnessClient& client, TeamType team) {
  ecs::World& world = client.Context().EntityWorld();
  ParameterComponent nexus = NexusOf(client, team);
  nexus.hp = 0;
  world.Set(nexus.owner, nexus);
}

// The boss each wave of the built-in document announces: its first boss entry's, the one nearest the
// front of the schedule.
int BossOf(HarnessClient& client, int wave) {
  // -1 matches what the start event carries for a wave without a boss, so the result compares
  // directly.
  int boss = -1;
  ecs::World& world = client.Context().EntityWorld();
  const ecs::Entity battleEntity = client.World().Entity();
  for (const MinionSpawnTaskData& task : world.GetBuffer<MinionSpawnTaskData>(battleEntity)) {
    if (task.wave == wave && task.isBoss && boss < 0) boss = task.type;
  }
  return boss;
}

TEST(CoopBattle, EveryWaveFallsInTurnUntilTheLastGivesTheRedWin) {
  auto client = StartCoop(3);
  WaveEvents events(client->Context());
  std::vector<ecs::Entity> falls;
  client->System().Coop().SetNexusFallListener([&falls](ecs::Entity nexus) { falls.push_back(nexus); });
  const BalanceData& balance = client->Context().Balance().Data();
  const int waves = static_cast<int>(balance.coop.waves.size());
  ASSERT_GE(waves, 2);
  // Read before the wave starts, because starting it removes its entries from the schedule.
  const int firstBoss = BossOf(*client, 1);
  RunTicks(*client, 2);  // ticks 0 and 1: the first wave starts at tick 1
  ASSERT_EQ(events.started.size(), 1u);
  EXPECT_EQ(events.started[0].wave, 1);
  EXPECT_EQ(events.started[0].boss, firstBoss);
  EXPECT_EQ(events.startTicks[0], 1);

  int score = 0;
  for (int wave = 1; wave <= waves; ++wave) {
    SCOPED_TRACE("wave " + std::to_string(wave));
    const int nextBoss = BossOf(*client, wave + 1);
    RunTicks(*client, 30);
    ASSERT_FALSE(client->IsDone());
    const ParameterComponent redBefore = NexusOf(*client, TeamType::Red);
    const int startTick = client->GetBattle().WaveStartTick();
    Fell(*client, TeamType::Blue);
    RunTicks(*client, 1);
    ASSERT_FALSE(client->HasFailed()) << client->World().FailureReason();
    // The counter already points at the next tick.
    const int fallTick = client->GetBattle().Tick() - 1;

    ASSERT_EQ(events.ended.size(), static_cast<std::size_t>(wave));
    EXPECT_EQ(events.ended.back().wave, wave);
    // For the first wave the fall comes at tick 32 and the start was tick 1: 31 / 20 is 1.55, so 2
    // seconds.
    EXPECT_FLOAT_EQ(events.ended.back().time, std::ceil(static_cast<float>(fallTick - startTick) / 20.0f));
    // A clear gives a fixed score plus the bonus less the seconds taken. The bonus stops at 0, so
    // a slow wave costs nothing.
    score += balance.coop.waveClearScore +
             std::max(0, static_cast<int>(std::ceil(static_cast<float>(balance.coop.waveClearTimeBonusScore) -
                                                    events.ended.back().time)));
    EXPECT_EQ(client->GetBattle().Score(), score);

    if (wave == waves) break;
    ASSERT_EQ(events.started.size(), static_cast<std::size_t>(wave + 1));
    EXPECT_EQ(events.started.back().wave, wave + 1);
    EXPECT_EQ(events.started.back().boss, nextBoss);
    EXPECT_EQ(client->GetBattle().Wave(), wave + 1);
    const ParameterComponent red = NexusOf(*client, TeamType::Red);
    const ParameterComponent blue = NexusOf(*client, TeamType::Blue);
    const int newRedMax = BattleLookups::GetNexusHp(balance, BattleType::Coop, TeamType::Red, 0, wave + 1);
    EXPECT_EQ(red.maxHp, newRedMax);
    // An upper bound: red may lose hit points in the tick that changes the wave, and those are not
    // in the earlier snapshot.
    EXPECT_LE(red.hp, std::min(newRedMax, redBefore.hp + newRedMax - redBefore.maxHp));
    EXPECT_EQ(blue.hp, BattleLookups::GetNexusHp(balance, BattleType::Coop, TeamType::Blue, 0, wave + 1));
    EXPECT_EQ(blue.hp, blue.maxHp);
    // Every unit of the old wave went with it; the new wave's minions come from its own spawners.
    ecs::World& world = client->Context().EntityWorld();
    // Checked right after the tick of the change, when the new wave exists just as spawners and a
    // living unit would be a leftover.
    for (ecs::Entity entity : world.CreateQuery(ecs::With<ParameterComponent, HeroTag>{}).Entities()) {
      EXPECT_EQ(world.Get<ParameterComponent>(entity).hp, 0);
    }
    int minions = 0;
    for (ecs::Entity entity : world.CreateQuery(ecs::With<SpawnerComponent>{}).Entities()) {
      const SpawnerComponent spawner = world.Get<SpawnerComponent>(entity);
      if (!spawner.isMinion) continue;
      ++minions;
      // Delays count from the tick of the fall, so a spawner at or before it would have missed its
      // time.
      EXPECT_GT(spawner.tick, fallTick);
    }
    EXPECT_GT(minions, 0);
  }

  EXPECT_TRUE(client->IsDone());
  EXPECT_EQ(client->GetBattle().State(), BattleState::Done);
  EXPECT_EQ(events.winners, (std::vector<int>{static_cast<int>(TeamType::Red)})) << "once";
  EXPECT_EQ(events.started.size(), static_cast<std::size_t>(waves)) << "no wave after the last";
  ASSERT_EQ(client->Ends().size(), 1u);
  EXPECT_EQ(client->Ends()[0].winner, static_cast<int>(TeamType::Red));
  EXPECT_EQ(client->Ends()[0].score, score);
  EXPECT_EQ(NexusOf(*client, TeamType::Blue).hp, 0) << "the last nexus is not reset";
  // The same entity stands for all waves: it is reset in place, not replaced.
  EXPECT_EQ(falls, std::vector<ecs::Entity>(static_cast<std::size_t>(waves), NexusOf(*client, TeamType::Blue).owner))
      << "shown falling once a wave";
  const int ticks = client->GetBattle().Tick();
  RunTicks(*client, 5);
  EXPECT_EQ(client->GetBattle().Tick(), ticks) << "no tick runs once the battle is done";
}

TEST(CoopBattle, WithoutTheWavesNexusTheFirstWaveNeverEnds) {
  auto client = StartCoop(5);
  ecs::World& world = client->Context().EntityWorld();
  // Removed before the first tick, so the waves have no nexus that could fall. The battle must run
  // on in wave 1 without failing.
  world.DestroyEntity(NexusOf(*client, TeamType::Blue).owner);
  RunTicks(*client, 200);
  ASSERT_FALSE(client->HasFailed()) << client->World().FailureReason();
  EXPECT_EQ(client->GetBattle().Wave(), 1);
}

TEST(CoopBattle, OnlyACooperativeBattleHasWaves) {
  HarnessClient client({.userId = "red", .autoPlay = false});
  client.Start(battle_harness::MakeBattleInfo("Dual", 5, true));
  client.GetBattle().SetState(BattleState::Playing);
  RunTicks(client, 40);
  EXPECT_EQ(client.GetBattle().Wave(), 0);
  // This would end a wave in a cooperative battle. Here the wave stays 0 and the maximum is left
  // alone.
  Fell(client, TeamType::Blue);
  ParameterComponent nexus = NexusOf(client, TeamType::Blue);
  RunTicks(client, 2);
  EXPECT_EQ(client.GetBattle().Wave(), 0);
  EXPECT_EQ(NexusOf(client, TeamType::Blue).maxHp, nexus.maxHp);
}

// ---- time over ----

struct TimeOverCase {
  const char* name;
  int redHp;
  int blueHp;
  // 0 is red, 1 is blue.
  int winner;
};

class TimeOver : public ::testing::TestWithParam<TimeOverCase> {};

TEST_P(TimeOver, TheHealthierNexusWinsAndEqualIsADraw) {
  const TimeOverCase& c = GetParam();
  auto balance = battle_harness::ModifiedBalance([](BalanceData& data) {
    data.dual.battleTime = 3;
    data.dual.feverTime = 1;
  });
  HarnessClient client({.userId = "red", .balance = balance, .autoPlay = false});
  client.Start(battle_harness::MakeBattleInfo("Dual", 8, true));
  client.GetBattle().SetState(BattleState::Playing);
  EXPECT_EQ(client.GetBattle().EndTick(), 60);
  // Ticks 0 to 59 must leave the battle running; the end belongs to tick 60.
  RunTicks(client, 60);
  ASSERT_FALSE(client.IsDone());
  // The result follows these team totals; the test leaves the nexus components alone. A lead of
  // one hit point is enough.
  client.GetBattle().SetHp(TeamType::Red, c.redHp);
  client.GetBattle().SetHp(TeamType::Blue, c.blueHp);
  RunTicks(client, 1);  // tick 60: time over
  ASSERT_TRUE(client.IsDone());
  ASSERT_EQ(client.Ends().size(), 1u);
  EXPECT_EQ(client.Ends()[0].winner, c.winner);
  EXPECT_EQ(client.Ends()[0].playTime, 3);
}

INSTANTIATE_TEST_SUITE_P(Hp, TimeOver,
                         ::testing::Values(TimeOverCase{"RedHealthier", 3000, 2999, 0},
                                           TimeOverCase{"BlueHealthier", 10, 11, 1},
                                           TimeOverCase{"Equal", 3000, 3000, BattleEndRules::NoWinner}),
                         [](const ::testing::TestParamInfo<TimeOverCase>& info) { return std::string(info.param.name); });

}  // namespace
