/*
 * Creates units and checks the records they end up with. Most tests go through the Heroes fixture:
 * a command becomes a SpawnerComponent, the player's team entity supplies the lane, and CreateHero
 * joins them with the card into an entity whose ParameterComponent is read back. The last test
 * instead leaves a spawner in the world and lets a tick of the running battle consume it. Changed
 * balance data has to be in the options before the fixture is made.
 */
#include "battle/simulation/bootstrap/UnitBootstrap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/HitEventBufferElement.h"
#include "battle/simulation/components/ReviveComponent.h"
#include "battle/simulation/components/SkillBufferData.h"
#include "battle/simulation/components/TeamComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "foundation/events/EventBus.h"

namespace {

using namespace world_test;

constexpr int kSwordsman = 1001;
constexpr int kAssassin = 2005;     // walks backward, appears at the Back spawn point
constexpr int kCannonTower = 2007;  // crumbles after 35 s
constexpr int kBerserker = 3002;    // revives once

struct Heroes : WorldFixture {
  explicit Heroes(WorldOptions options = {}) : WorldFixture(std::move(options)) {}

  PlayerComponent Player(int playerNo) { return ECSExtensions::FindPlayer(entities(), playerNo); }
  // Lanes are a buffer on the team's entity and not on the player's, hence the step through
  // teamEntity.
  Lane FirstLane(int playerNo) { return entities().GetBuffer<Lane>(Player(playerNo).teamEntity)[0]; }
  // Returns a plain value that no entity holds. A test can still change its fields, and the
  // running world does not see it unless the test creates an entity from it.
  SpawnerComponent Spawner(int playerNo, int type) {
    Core::BattleCommand command;
    command.playerNo = playerNo;
    command.id = 11;
    command.type = type;
    command.level = 1;
    command.tick = battle().Tick();
    return SpawnerComponent::Create(command, 0, 0);
  }
  // The player number is given apart from the spawner and selects the player and the lane, so a
  // spawn for player 1 must name 1 in both places. The result is a copy of the record; its owner
  // field leads back to the entity.
  ParameterComponent Create(const SpawnerComponent& spawner, int playerNo = 0) {
    const ecs::Entity unit =
        UnitBootstrap::CreateHero(*world, battle().Tick(), Player(playerNo), spawner, FirstLane(playerNo));
    return entities().Get<ParameterComponent>(unit);
  }
};

TEST(HeroBootstrap, ACardsUnitTakesItsRecordFromTheCardAndTheSpawner) {
  Heroes heroes;
  const CardData& card = heroes.context.Balance().GetCard(kSwordsman);
  const ParameterComponent unit = heroes.Create(heroes.Spawner(0, kSwordsman));
  EXPECT_EQ(unit.unitType, UnitType::Hero);
  EXPECT_EQ(std::tuple(unit.id, unit.number, unit.type, unit.level, unit.playerNo),
            std::tuple(11, 0, kSwordsman, 1, 0));
  // At level 1 the base values apply as they are, with no increase per level added.
  EXPECT_EQ(std::tuple(unit.hp, unit.maxHp, unit.attack),
            std::tuple(card.hero.baseHp, card.hero.baseHp, card.hero.baseAttack));
  EXPECT_EQ(unit.team, TeamType::Red);
  EXPECT_EQ(unit.side, SideType::Left);
  EXPECT_EQ(unit.orgDirection, 1.0f);
  EXPECT_EQ(unit.scale, 1.0f);
  EXPECT_EQ(unit.attackDist, static_cast<float>(card.hero.attackDist));
  const Lane lane = heroes.FirstLane(0);
  EXPECT_EQ(unit.lane, lane.id);
  // x from the Front spawn point before our nexus, y from the lane.
  EXPECT_EQ(unit.position, Int3(-640, BattleUtils::ToSimulation(lane.depth), 0));
  EXPECT_TRUE(heroes.entities().Has<HeroTag>(unit.owner));
  // The component exists only on units that can revive, so its absence is what marks an ordinary
  // hero.
  EXPECT_FALSE(heroes.entities().Has<ReviveComponent>(unit.owner));
}

TEST(HeroBootstrap, HitPointsFollowTheRatioThenTheFixedCap) {
  struct Case {
    float hpRatio;
    int fixedHp;
    int maxHp, hp;
  };
  // A ratio of 0 means no ratio, so the full 101 stay. Half of 101 is 50.5 and gives 50. The fixed
  // value then caps the current hit points but not the maximum: 30 gives 50 and 30, while 80 lies
  // above 50 and changes nothing.
  const Case cases[] = {{0.0f, 0, 101, 101}, {0.5f, 0, 50, 50}, {0.5f, 30, 50, 30}, {0.5f, 80, 50, 50}};
  WorldOptions options;
  options.balance = WithCard(kSwordsman, [](CardData& card) {
    card.hero.baseHp = 101;
    // With no increases per level, the 101 above is the whole maximum the ratio works on.
    card.hero.incHpPerLevel = SharedList<int>();
  });
  Heroes heroes(options);
  for (const Case& test : cases) {
    SpawnerComponent spawner = heroes.Spawner(0, kSwordsman);
    spawner.hpRatio = test.hpRatio;
    spawner.fixedHp = test.fixedHp;
    const ParameterComponent unit = heroes.Create(spawner);
    EXPECT_EQ(std::tuple(unit.maxHp, unit.hp), std::tuple(test.maxHp, test.hp)) << test.hpRatio << " " << test.fixedHp;
  }
}

TEST(HeroBootstrap, FacingFollowsTheSideTheWalkAndAMasterOfTheOtherTeam) {
  Heroes heroes;
  EXPECT_EQ(heroes.Create(heroes.Spawner(1, kSwordsman), 1).orgDirection, -1.0f);
  const ParameterComponent backward = heroes.Create(heroes.Spawner(1, kAssassin), 1);
  EXPECT_EQ(backward.orgDirection, 1.0f);  // a backward walker on the right faces right
  EXPECT_EQ(backward.position.x, -800 + 450);  // the right side's Back point stands before the left nexus

  // A summon whose master changed team joins the master and faces its way.
  ParameterComponent master = heroes.Create(heroes.Spawner(0, kSwordsman));
  master.team = TeamType::Blue;
  // Create returned a copy, so the changed team must be written back before CreateHero can find it
  // through the master's entity.
  heroes.entities().Set(master.owner, master);
  SpawnerComponent summon = heroes.Spawner(0, kSwordsman);
  summon.master = master.owner;
  // The spawner still belongs to player 0, who is Red and faces right. Blue and -1 can therefore
  // come only from the master.
  const ParameterComponent summoned = heroes.Create(summon);
  EXPECT_EQ(summoned.team, TeamType::Blue);
  EXPECT_EQ(summoned.orgDirection, -1.0f);
  EXPECT_EQ(summoned.master, master.owner);
}

TEST(HeroBootstrap, TimersSkillsRevivalAndHitMoments) {
  Heroes heroes;
  // A tick other than 0 tells the two kinds of time apart: the self-destruction tick is absolute
  // and includes the 30, while the hit ticks at the end count from the start of the animation and
  // do not.
  heroes.battle().SetTick(30);
  const ParameterComponent tower = heroes.Create(heroes.Spawner(0, kCannonTower));
  EXPECT_EQ(tower.selfDestroyTick, 30 + heroes.context.TimeToTick(35.0f));
  EXPECT_TRUE(tower.notMoving);

  const ParameterComponent berserker = heroes.Create(heroes.Spawner(0, kBerserker));
  const ReviveComponent revive = heroes.entities().Get<ReviveComponent>(berserker.owner);
  EXPECT_EQ(std::tuple(revive.minHp, revive.maxHp), std::tuple(250, 400));
  EXPECT_TRUE(berserker.ccImmune);

  const ecs::DynamicBuffer<SkillBufferData> skills = heroes.entities().GetBuffer<SkillBufferData>(berserker.owner);
  ASSERT_EQ(skills.Length(), 1);
  EXPECT_EQ(skills[0].usage, SkillUsage::OnKill);
  EXPECT_EQ(skills[0].cooldown, 0);  // no start delay: ready at once
  SpawnerComponent withoutSkills = heroes.Spawner(0, kBerserker);
  withoutSkills.useSkill = false;
  // A unit spawned without skills still has the buffer, only empty, so code that reads it needs no
  // check for its presence.
  EXPECT_EQ(heroes.entities().GetBuffer<SkillBufferData>(heroes.Create(withoutSkills).owner).Length(), 0);

  std::vector<std::tuple<HitEventType, int>> hits;
  for (const HitEventBufferElement& hit : heroes.entities().GetBuffer<HitEventBufferElement>(berserker.owner)) {
    hits.emplace_back(hit.type, hit.tick);
  }
  // The attack's moments come before the skill's, and the order is part of the comparison.
  const std::vector<std::tuple<HitEventType, int>> expected = {{HitEventType::Attack1, 6}, {HitEventType::Skill1, 10}};
  EXPECT_EQ(hits, expected);
}

TEST(HeroBootstrap, AHitMomentAtTheAnimationsStartIsStillATickLater) {
  const UnitTimingTable table =
      UnitTimingTable::Parse(R"({"units": [{"key": "Swordsman", "attack1": [0.0, 0.02, 0.5]}]})", "test");
  WorldFixture fixture;
  const ecs::Entity unit = fixture.entities().CreateEntity();
  // CreateHitEvents adds the buffer itself, so an entity with no other component is enough.
  UnitBootstrap::CreateHitEvents(fixture.context, unit, *table.Find("Swordsman"));
  std::vector<int> ticks;
  for (const HitEventBufferElement& hit : fixture.entities().GetBuffer<HitEventBufferElement>(unit)) {
    ticks.push_back(hit.tick);
  }
  // 0.5 s gives 10 ticks, so 0.02 s is less than half a tick and rounds to 0, like 0.0. Both are
  // raised to 1, which keeps a hit from falling on the tick that starts the animation.
  EXPECT_EQ(ticks, (std::vector<int>{1, 1, 10}));
}

TEST(HeroBootstrap, UnknownCardsAndCardsWithoutTimingFailClearly) {
  Heroes heroes;
  try {
    heroes.Create(heroes.Spawner(0, 4242));
    // Reached only if nothing was thrown; without it a silent success would pass, since the
    // message is checked in the handler alone.
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "invalid card type. 4242");
  }
  WorldOptions options;
  // The card is found by its type but its timing by its key. Renaming the key keeps the first
  // lookup working and makes the second one fail.
  options.balance = WithCard(kSwordsman, [](CardData& card) { card.key = "Stranger"; });
  Heroes other(options);
  try {
    other.Create(other.Spawner(0, kSwordsman));
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "no unit timing for Stranger");
  }
}

TEST(SpawnerStage, ASpawnerTakesItsTeamsLanesInTurnAndGoesAfterItsTick) {
  WorldOptions options;
  options.info = MakeBattleInfo("Dual", 1, true);
  Heroes heroes(options);
  ecs::World& world = heroes.entities();
  const ecs::Entity redTeam = heroes.Player(0).teamEntity;
  TeamComponent team = world.Get<TeamComponent>(redTeam);
  // The count modulo the number of lanes gives the next index: 4 % 3 = 1. Three units then take
  // indexes 1, 2 and 0, whose lane ids are 2, 3 and 1.
  team.unitCreatedCount = 4;  // with three lanes the next is index 1
  world.Set(redTeam, team);
  SpawnerComponent spawner = heroes.Spawner(0, kSwordsman);
  // Due from the very first tick, so a single RunTicks(1) is enough.
  spawner.tick = 0;
  spawner.count = 3;
  const ecs::Entity entity = world.CreateEntity(spawner);
  std::vector<int> lanes;
  EventSubscription spawned = heroes.context.Events().unitSpawned.Subscribe([&](const EntityEventData& e) {
    // The event is raised for units in general, so the tag filters out those that are not heroes.
    // The record can already be read while the handler runs.
    if (world.Has<HeroTag>(e.entity)) lanes.push_back(world.Get<ParameterComponent>(e.entity).lane);
  });
  // Has to come before RunTicks, because no tick runs until the battle is under way.
  heroes.Play();
  heroes.RunTicks(1);
  EXPECT_EQ(lanes, (std::vector<int>{2, 3, 1}));
  // The count rises by one per unit, 4 + 3 = 7, so the team's next spawner carries on from there
  // and does not begin again at the first lane.
  EXPECT_EQ(world.Get<TeamComponent>(redTeam).unitCreatedCount, 7);
  EXPECT_FALSE(world.Exists(entity));
}

}  // namespace
