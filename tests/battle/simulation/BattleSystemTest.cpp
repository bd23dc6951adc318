/*
 * Drives a battle world frame by frame and checks when ticks run, in what order their stages go,
 * and what ends them. Each frame adds its time to the elapsed time on the battle entity, and a
 * frame runs at most one tick, paid for with one tick period. None of this happens until the
 * battle is playing and its start time has come, so tests call Play before they run frames. The
 * rest covers a failing tick, the removal of a dead hero and the clearing of entities on a change
 * of view.
 */
#include "battle/simulation/BattleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/simulation/BattleLogger.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/SceneLink.h"
#include "battle/simulation/components/AttackHitComponent.h"
#include "battle/simulation/components/BattleComponent.h"
#include "battle/simulation/components/CharacterFadeComponent.h"
#include "battle/simulation/components/DestroyComponent.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/TeamComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "foundation/events/EventBus.h"

namespace {

using namespace world_test;

// Ten ticks a second and a single battle, so no step ever waits for a peer.
WorldOptions TenTicksSingle() {
  WorldOptions options;
  options.info = MakeBattleInfo("Dual", 7, true);
  options.balance = ModifiedBalance([](BalanceData& data) {
    // A tick period is 0.1 s, which the frame times and expected ticks below are worked out from.
    data.common.tickPerSecond = 10;
    data.common.syncIntervalTick = 5;
  });
  return options;
}

// The frame time collected but not yet spent on ticks; it lives on the world's own entity.
float Elapsed(WorldFixture& fixture) {
  return fixture.entities().Get<BattleComponent>(fixture.world->Entity()).elapsed;
}

// Both lists have one entry per frame, and the ticks are the running count, not the ticks of that
// frame.
struct GateCase {
  const char* name;
  std::vector<float> frames;  // seconds
  std::vector<int> ticksAfterEachFrame;
};

TEST(FrameGate, PacesTicksByTheFrameTimeAtMostOnePerFrame) {
  const GateCase cases[] = {
      {"one tick per period", {0.1f, 0.1f, 0.1f}, {1, 2, 3}},
      {"half periods tick every other frame", {0.05f, 0.05f, 0.05f, 0.05f}, {0, 1, 1, 2}},
      // Frames of 0.25 s: one tick each, elapsed grows by 0.15 s; back at 0.01 s a tick runs every
      // frame until elapsed is below the period again.
      {"slow frames build a backlog that fast frames pay back",
       {0.25f, 0.25f, 0.25f, 0.25f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}},
  };
  // In the slow case 0.6 s is left after four frames. Each fast frame then adds 0.01 and spends
  // 0.1, so six of them bring it to 0.06 at tick 10. The last two only reach 0.07 and 0.08, too
  // little for a tick.
  for (const GateCase& test : cases) {
    SCOPED_TRACE(test.name);
    // A new world for each case, so that neither ticks nor elapsed time carry over.
    WorldFixture fixture(TenTicksSingle());
    fixture.Play();
    std::vector<int> ticks;
    for (float frame : test.frames) {
      fixture.Frame(frame);
      ticks.push_back(fixture.battle().Tick());
    }
    EXPECT_EQ(ticks, test.ticksAfterEachFrame);
  }
}

TEST(FrameGate, BacklogGrowsByWhatEachSlowFrameLeavesOver) {
  WorldFixture fixture(TenTicksSingle());
  fixture.Play();
  for (int i = 0; i < 4; ++i) fixture.Frame(0.25f);
  // Four frames bring 1.0 s and four ticks spend 0.4 s.
  EXPECT_NEAR(Elapsed(fixture), 0.6f, 1e-5f);
}

TEST(FrameGate, NothingRunsBeforeTheStartOrOutsidePlaying) {
  WorldFixture fixture(TenTicksSingle());
  fixture.Frame(1.0f);  // state None
  EXPECT_EQ(fixture.battle().Tick(), 0);

  fixture.battle().SetState(BattleState::Playing);
  // The clock and the frame time are set by hand here, because Frame would move the clock past the
  // start.
  fixture.session->SetCurrentServerTick(fixture.battle().StartTime() - 1);
  fixture.system.SetFrameTime(0.5f);
  fixture.entities().Update();  // a millisecond before the start
  EXPECT_EQ(fixture.battle().Tick(), 0);
  // Time from before the start is dropped, not saved up; otherwise the battle would open with a
  // backlog.
  EXPECT_EQ(Elapsed(fixture), 0.0f);

  fixture.Frame(0.35f);  // the first frame at the start brings its whole duration
  EXPECT_EQ(fixture.battle().Tick(), 1);
  // 0.35 less one period of 0.1. Had the earlier frames counted, more would be left.
  EXPECT_NEAR(Elapsed(fixture), 0.25f, 1e-6f);

  fixture.battle().SetState(BattleState::Done);
  fixture.Frame(1.0f);
  // The 0.25 s still left would pay for a tick, but a battle that is done runs none.
  EXPECT_EQ(fixture.battle().Tick(), 1);
}

TEST(FrameGate, AStalledStepSpendsThePeriodWithoutRunningTheTick) {
  WorldFixture fixture;  // lockstep: the peer's step data never comes
  fixture.Play();
  const int stepTick = fixture.world->StepIncTick();
  // Five periods more than the world can run without the peer.
  fixture.RunTicks(stepTick + 5);
  EXPECT_EQ(fixture.battle().Tick(), stepTick);
  EXPECT_TRUE(fixture.battle().IsSynchronizing());
  // The waiting periods are spent too, so no backlog builds up that would have to be run off once
  // the peer's data came.
  EXPECT_LT(Elapsed(fixture), 1.0f / static_cast<float>(fixture.TickRate()));
}

TEST(BattleSystemTick, RunsTheSixteenStagesInOrder) {
  WorldFixture fixture(TenTicksSingle());
  std::vector<std::string> stages;
  // Set before Play so the first tick is seen. Two ticks are run, and the filter keeps the second
  // from repeating the list.
  fixture.system.SetStageObserver([&](BattleSystem::Stage stage, int tick) {
    if (tick == 0) stages.emplace_back(BattleSystem::StageName(stage));
  });
  fixture.Play();
  fixture.RunTicks(2);
  const std::vector<std::string> expected = {
      "UpdateSpawner", "UpdatePlayer", "UpdateUnit", "UpdateProjectile", "UpdateAoe", "UpdateCooldownAndPassive",
      "UpdateAttackHit", "UpdateSkillHit", "UpdateSpell", "UpdateDamage", "UpdateReshapeAbility", "UpdateHeal",
      "UpdatePostStatusEffect", "UpdateGlobalStatusEffect", "UpdateNexusAction", "UpdateCoop"};
  EXPECT_EQ(stages, expected);
}

TEST(BattleSystemTick, UnitsAreOrderedByIdThenNumberThenPlayer) {
  auto unit = [](int id, int number, int playerNo) {
    ParameterComponent p;
    p.id = id;
    p.number = number;
    p.playerNo = playerNo;
    return p;
  };
  struct Case {
    ParameterComponent a, b;
    bool aFirst;
  };
  // Each row decides on the first field that differs: id 1 goes before id 2 although its number
  // and player are higher. Equal units must give false, as a sort needs a strict order.
  const Case cases[] = {
      {unit(1, 5, 1), unit(2, 0, 0), true},
      {unit(3, 0, 1), unit(3, 1, 0), true},
      {unit(3, 1, 0), unit(3, 1, 1), true},  // two players' units share id and number
      {unit(3, 1, 1), unit(3, 1, 0), false},
      {unit(3, 1, 1), unit(3, 1, 1), false},
  };
  for (const Case& test : cases) EXPECT_EQ(BattleSystem::UnitComparer(test.a, test.b), test.aFirst);
}

TEST(BattleSystemTick, AFailedTickStopsTheBattleWithoutRunningItAgain) {
  WorldFixture fixture(TenTicksSingle());
  BattleLogger logger(fixture.context, "ver.test");
  // Passes the world's failure reason to the logger, which sends the report checked at the end.
  // The lambda refers to the logger, so the logger is declared first and outlives the
  // subscription.
  EventSubscription reported = fixture.world->failed.Subscribe([&](const std::string& r) { logger.OnBattleFailed(r); });
  fixture.Play();
  // Runs ticks 0, 1 and 2.
  fixture.RunTicks(3);
  Core::BattleCommand overdue;
  overdue.playerNo = 0;
  overdue.id = 99;
  overdue.type = 1001;
  overdue.level = 1;
  overdue.tick = 1;  // tick 3 is next: the spawner is two ticks late
  fixture.entities().CreateEntity(SpawnerComponent::Create(overdue, 0, 0));
  std::vector<int> stagesRun;
  // Set only after the good ticks, so it records nothing but the stages of the failing one.
  fixture.system.SetStageObserver([&](BattleSystem::Stage stage, int) { stagesRun.push_back(static_cast<int>(stage)); });

  // Each frame brings a full period, so each would be able to run tick 3 again if the failure did
  // not stop it.
  for (int i = 0; i < 5; ++i) fixture.Frame(0.1f);

  // The failed tick does not count as done, so the number stays at 3.
  EXPECT_EQ(fixture.battle().Tick(), 3);
  EXPECT_TRUE(fixture.world->Failed());
  EXPECT_EQ(fixture.world->FailureReason(),
            "tick 3: cannot process spawner. tick is old. spanwerTick:1 curTick:3");
  // The failure ends the tick inside its first stage; none of the later stages run on a
  // half-updated world.
  EXPECT_EQ(stagesRun, std::vector<int>{0});  // the spawner stage once, never again
  // Five frames after the failure there is still one prompt and one report.
  ASSERT_EQ(fixture.prompts->fatalErrors.size(), 1u);
  ASSERT_EQ(fixture.transport->reports.size(), 1u);
  EXPECT_NE(fixture.transport->reports[0].back().find("\"category\":\"failed\""), std::string::npos);
}

TEST(BattleSystemTick, ADeadHeroIsRemovedFiveSecondsAfterTheTickItFellIn) {
  WorldFixture fixture(TenTicksSingle());
  fixture.Play();
  fixture.RunTicks(2);
  Core::BattleCommand command;
  command.id = 50;
  command.type = 1005;  // ShieldBearer: one unit
  command.level = 1;
  // Due in the very next tick; an earlier number would fail the tick as too old.
  command.tick = fixture.battle().Tick();
  fixture.entities().CreateEntity(SpawnerComponent::Create(command, 0, 0));
  fixture.RunTicks(1);
  ecs::World& world = fixture.entities();
  ecs::Entity hero;
  // The tag leaves out units that are not heroes, and the id from the command picks the one
  // spawned here.
  for (ecs::Entity e : world.CreateQuery(ecs::With<ParameterComponent, HeroTag>{}).Entities()) {
    if (world.Get<ParameterComponent>(e).id == 50) hero = e;
  }
  ASSERT_FALSE(hero.IsNull());
  // Tagged directly, without any damage, so the test covers only what follows a death.
  world.Add(hero, DeadTag{});
  fixture.RunTicks(1);
  ASSERT_TRUE(world.Has<DestroyComponent>(hero));
  // Five seconds are 50 ticks at this rate.
  EXPECT_EQ(world.Get<DestroyComponent>(hero).tick, fixture.context.TimeToTick(5.0f));
  EXPECT_TRUE(world.Has<CharacterFadeComponent>(hero));
  // After 49 more ticks the hero is still there; the two ticks after that go past its last one.
  fixture.RunTicks(fixture.context.TimeToTick(5.0f) - 1);
  EXPECT_TRUE(world.Exists(hero));
  fixture.RunTicks(2);
  EXPECT_FALSE(world.Exists(hero));
}

TEST(BattleSystemViewChange, ClearsTheBattlesEntitiesButTheScheduledAttackHits) {
  WorldFixture fixture(TenTicksSingle());
  ecs::World& world = fixture.entities();
  const ecs::Entity hit = world.CreateEntity(AttackHitComponent{});
  Core::BattleCommand command;
  command.type = 1001;
  command.level = 1;
  // The spawner is still waiting when the view changes, and no tick runs in this test, so only the
  // clearing can remove it.
  command.tick = 50;
  world.CreateEntity(SpawnerComponent::Create(command, 0, 0));

  // The entities are cleared by the event itself; no frame or update follows before the checks.
  fixture.context.Events().viewChanged.Raise({ViewType::Battle, ViewType::Main, 0.0f});

  for (std::size_t count : {world.CreateQuery(ecs::With<ParameterComponent>{}).Count(),
                            world.CreateQuery(ecs::With<TeamComponent>{}).Count(),
                            world.CreateQuery(ecs::With<PlayerComponent>{}).Count(),
                            world.CreateQuery(ecs::With<SpawnerComponent>{}).Count()}) {
    EXPECT_EQ(count, 0u);
  }
  // A scheduled hit is left in place on purpose, so clearing must go by component and not empty
  // the whole world.
  EXPECT_TRUE(world.Exists(hit));
  EXPECT_TRUE(world.Exists(fixture.world->Entity()));  // the battle entity ends with the world
}

}  // namespace
