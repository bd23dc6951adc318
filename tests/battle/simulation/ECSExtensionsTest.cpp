/*
 * Fills a small world by hand and checks what the ECS lookups return from it: a nexus by side or
 * team, a player's record by number, and the number of hero cards a player has in play. The
 * fixture binds a battle whose balance knows hero card 101 and spell card 201, and its helpers add
 * units and spawners. The hero count also reads the battle's queued commands, so that test passes
 * the whole context and not just the world.
 */
#include "battle/simulation/ECSExtensions.h"

#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/UnitTags.h"

namespace {

using namespace battle_test;
using ecs::Entity;

class WorldLookups : public ::testing::Test {
 protected:
  WorldLookups()
      : client(ContextOptions{.balance = MakeBalance(20, {MakeCard(101, CardCategory::Hero),
                                                          MakeCard(201, CardCategory::Spell)})}) {
    client.battle().Bind(MakeInfo());
  }

  // The entity is created first so that the record can name it as its owner. The tag is a separate
  // component, and the lookup needs it: the record alone is not found.
  Entity Nexus(SideType side, TeamType team) {
    ParameterComponent nexus;
    nexus.owner = world().CreateEntity();
    nexus.unitType = UnitType::Nexus;
    nexus.side = side;
    nexus.team = team;
    world().Add(nexus.owner, nexus);
    world().Add(nexus.owner, NexusTag{});
    return nexus.owner;
  }
  Entity Hero(int playerNo, int id, int hp) {
    ParameterComponent hero;
    hero.owner = world().CreateEntity();
    hero.unitType = UnitType::Hero;
    hero.playerNo = playerNo;
    hero.id = id;
    hero.hp = hp;
    world().Add(hero.owner, hero);
    world().Add(hero.owner, HeroTag{});
    return hero.owner;
  }
  void Spawner(int playerNo, int id) {
    SpawnerComponent spawner;
    spawner.playerNo = playerNo;
    spawner.id = id;
    world().CreateEntity(spawner);
  }
  ecs::World& world() { return client.world(); }

  TestContext client;
};

TEST_F(WorldLookups, FindNexusBySideOrTeamTakesTheFirstInCreationOrder) {
  EXPECT_TRUE(ECSExtensions::FindNexus(world(), SideType::Left).IsNull());
  // A unit record without the tag is no nexus.
  ParameterComponent impostor;
  // The impostor comes first and matches both Left and Red, so a lookup that went by the record
  // alone would return it in place of red.
  impostor.side = SideType::Left;
  impostor.team = TeamType::Red;
  world().CreateEntity(impostor);
  const Entity red = Nexus(SideType::Left, TeamType::Red);
  const Entity blue = Nexus(SideType::Right, TeamType::Blue);
  const Entity secondRed = Nexus(SideType::Left, TeamType::Red);
  EXPECT_EQ(ECSExtensions::FindNexus(world(), SideType::Left), red);
  EXPECT_EQ(ECSExtensions::FindNexus(world(), SideType::Right), blue);
  EXPECT_EQ(ECSExtensions::FindNexus(world(), TeamType::Blue), blue);
  EXPECT_EQ(ECSExtensions::FindNexus(world(), TeamType::None), Entity::Null);
  world().DestroyEntity(red);
  EXPECT_EQ(ECSExtensions::FindNexus(world(), TeamType::Red), secondRed);
}

TEST_F(WorldLookups, FindPlayerByNumberOrTheNullRecord) {
  PlayerComponent player;
  player.playerNo = 1;
  player.energy = 4;
  player.entity = world().CreateEntity();
  world().Add(player.entity, player);
  EXPECT_EQ(ECSExtensions::FindPlayer(world(), 1), player);
  const PlayerComponent none = ECSExtensions::FindPlayer(world(), 2);
  EXPECT_EQ(none, PlayerComponent::Null);
  EXPECT_TRUE(none.entity.IsNull());
}

TEST_F(WorldLookups, HeroCountCountsEachCardOnceFromOrderUntilItsLastUnitDies) {
  Battle& battle = client.battle();
  // A card of three units: its spawners and units share the command's id.
  Hero(0, 10, 50);
  Hero(0, 10, 50);
  Spawner(0, 10);
  EXPECT_EQ(ECSExtensions::GetHeroCount(client.context, 0), 1);

  // Queued commands count before they are sent, spells never do.
  battle.AddCommand({0, 1, 101, 1, 0});
  // The card type decides: id 1 is a hero and counts, id 2 is a spell and does not, id 3 belongs
  // to player 1. Player 0 now has ids 10 and 1, so 2.
  battle.AddCommand({0, 2, 201, 1, 0});
  battle.AddCommand({1, 3, 101, 1, 0});
  EXPECT_EQ(ECSExtensions::GetHeroCount(client.context, 0), 2);

  // A dead hero whose entity is still there does not count; other players' heroes neither.
  Hero(0, 20, 0);
  Hero(1, 30, 70);
  Spawner(2, 40);
  EXPECT_EQ(ECSExtensions::GetHeroCount(client.context, 0), 2);
  // Player 1 has the queued id 3 and the living unit 30; player 2 has just a spawner, which is
  // enough.
  EXPECT_EQ(ECSExtensions::GetHeroCount(client.context, 1), 2);
  EXPECT_EQ(ECSExtensions::GetHeroCount(client.context, 2), 1);

  // A command whose card the balance data lacks reads as no spell, so it counts.
  battle.AddCommand({0, 4, 999, 1, 0});
  EXPECT_EQ(ECSExtensions::GetHeroCount(client.context, 0), 3);
}

}  // namespace
