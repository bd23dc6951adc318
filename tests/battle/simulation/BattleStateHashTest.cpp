/*
 * Builds the same small battle on two clients, changes one of them, and checks whether their state
 * hashes still agree. State that drives the simulation must change the hash; data that belongs to
 * one client, raw entity indexes and the mirrored view must not. The client helper creates its
 * entities in a fixed order, and that order matters, because handles are hashed by creation rank.
 * The tests change components by copying them out and setting them back, then compute the hash
 * anew.
 */
#include "battle/simulation/BattleStateHash.h"

#include <gtest/gtest.h>

#include <string>

#include "BattleTestSupport.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/Signal.h"
#include "battle/simulation/components/TeamComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/components/UseCardSignalData.h"

namespace {

using namespace battle_test;
using ecs::Entity;

// A small battle world as one client builds it: teams with a lane, both nexus at ±800, one player
// and one Red hero 300 in front of the Red nexus, with a status effect and its target.
struct Client {
  // `presentationEntities` entities without simulation data are made first, shifting every index.
  explicit Client(const char* user, const char* type = "Dual", int presentationEntities = 0)
      : test(ContextOptions{.userId = user}) {
    // Bound before the sides are asked for, since they depend on the battle and on which user is
    // looking at it.
    test.battle().Bind(MakeInfo(type, 11));
    Battle& battle = test.battle();
    ecs::World& world = test.world();
    for (int i = 0; i < presentationEntities; ++i) world.CreateEntity();
    const SideType redSide = battle.GetSide(TeamType::Red);
    // Red's nexus is at -800 for a client that sees Red on the left and at 800 for one that sees
    // it on the right; Blue's gets the opposite sign.
    const int redX = redSide == SideType::Left ? -800 : 800;

    for (TeamType team : {TeamType::Red, TeamType::Blue}) {
      const Entity entity = world.CreateEntity();
      world.Add(entity, TeamComponent{entity, team, 0});
      // The lane gets the same values in both views, unlike the positions, sides and directions
      // below.
      world.AddBuffer<Lane>(entity).Add({1, 3.0f, {-700, 700}});
      teams[static_cast<int>(team)] = entity;
    }
    // A second loop, so both teams come before both nexuses. Changing the order on one client only
    // would change the ranks its handles hash to.
    for (TeamType team : {TeamType::Red, TeamType::Blue}) {
      ParameterComponent nexus;
      nexus.owner = world.CreateEntity();
      nexus.teamEnt = teams[static_cast<int>(team)];
      nexus.unitType = UnitType::Nexus;
      nexus.team = team;
      nexus.side = battle.GetSide(team);
      nexus.position = {team == TeamType::Red ? redX : -redX, 0, 0};
      nexus.orgDirection = nexus.side == SideType::Left ? 1.0f : -1.0f;
      nexus.hp = nexus.maxHp = 1000;
      world.Add(nexus.owner, nexus);
      world.Add(nexus.owner, NexusTag{});
      world.AddBuffer<StatusEffectData>(nexus.owner);
      nexuses[static_cast<int>(team)] = nexus.owner;
    }
    PlayerComponent player;
    player.entity = world.CreateEntity();
    player.teamEntity = teams[0];
    player.side = redSide;
    player.energy = 5;
    world.Add(player.entity, player);
    world.AddBuffer<CurrentCardBufferElement>(player.entity);

    ParameterComponent hero;
    hero.owner = world.CreateEntity();
    hero.teamEnt = teams[0];
    hero.unitType = UnitType::Hero;
    hero.team = TeamType::Red;
    hero.side = redSide;
    hero.orgDirection = redSide == SideType::Left ? 1.0f : -1.0f;
    // 300 from the nexus towards the middle: -800 + 300 = -500 on the left, 800 - 300 = 500 on the
    // right.
    hero.position = {redSide == SideType::Left ? -500 : 500, 300, 0};
    hero.target = nexuses[1];
    hero.hp = hero.maxHp = 200;
    hero.id = 1;
    world.Add(hero.owner, hero);
    world.Add(hero.owner, HeroTag{});
    StatusEffectData haste;
    haste.id = test.context.GenerateStatusEffectId();
    haste.type = StatusEffectType::IncMoveSpeed;
    haste.value = 0.25f;
    world.AddBuffer<StatusEffectData>(hero.owner).Add(haste);
    this->hero = hero.owner;
    battle.SetTick(42);
    // One draw moves the generator on from its seed, equally on each client.
    battle.NextInt(0, 10);
  }

  std::uint64_t Hash() { return BattleStateHash::Compute(test.context); }
  // A copy: a change to it counts only once it is set on the entity again.
  ParameterComponent Hero() { return test.world().Get<ParameterComponent>(hero); }

  TestContext test;
  Entity teams[2];
  Entity nexuses[2];
  Entity hero;
};

// Each difference is first made on b alone and then undone, or repeated on a, so the next check
// starts from equal hashes and shows one cause only.
TEST(BattleStateHash, TwoClientsOfOneBattleAgreeAndADifferenceShows) {
  Client a("me", "Coop");
  Client b("me", "Coop");
  ASSERT_EQ(a.Hash(), b.Hash());

  ParameterComponent moved = b.Hero();
  moved.position.x += 1;
  b.test.world().Set(b.hero, moved);
  EXPECT_NE(a.Hash(), b.Hash());
  moved.position.x -= 1;
  b.test.world().Set(b.hero, moved);
  ASSERT_EQ(a.Hash(), b.Hash());

  // The drawn value is not used; the draw alone moves the random state, and that must show.
  b.test.battle().NextInt(0, 1);
  EXPECT_NE(a.Hash(), b.Hash());
  a.test.battle().NextInt(0, 1);
  ASSERT_EQ(a.Hash(), b.Hash());

  // Changed in place through the buffer, so there is nothing to set back.
  b.test.world().GetBuffer<StatusEffectData>(b.hero)[0].elapsed = 3;
  EXPECT_NE(a.Hash(), b.Hash());
  a.test.world().GetBuffer<StatusEffectData>(a.hero)[0].elapsed = 3;
  ASSERT_EQ(a.Hash(), b.Hash());

  // A tag holds no values, so its presence alone has to count.
  b.test.world().Add(b.hero, DeadTag{});
  EXPECT_NE(a.Hash(), b.Hash());
}

TEST(BattleStateHash, WhatIsOnlyThisClientsLeavesItUnchanged) {
  Client a("me", "Coop");
  Client b("me", "Coop");
  ecs::World& world = b.test.world();

  // Hands, energy, requests, effect ids, smoothing and presentation-only entities.
  const Entity playerEntity = world.CreateQuery(ecs::With<PlayerComponent>{}).Entities()[0];
  world.GetBuffer<CurrentCardBufferElement>(playerEntity).Add({{0, 1, 101, 1, 0}});
  PlayerComponent player = world.Get<PlayerComponent>(playerEntity);
  player.energy = 9;
  player.cardIdSeed = 4;
  player.selectedCardByAi = 2;
  world.Set(playerEntity, player);
  Signal::Dispatch(world, UseCardSignalData{0, 1});
  // Effect ids may differ between clients; the effect's other data, such as its elapsed ticks,
  // still counts.
  world.GetBuffer<StatusEffectData>(b.hero)[0].id = 77;
  ParameterComponent hero = b.Hero();
  hero.positionSmoothVel = {1.0f, 2.0f, 3.0f};
  world.Set(b.hero, hero);
  world.CreateEntity();  // an effect's entity: no simulation data
  b.test.battle().SetScore(500);

  EXPECT_EQ(a.Hash(), b.Hash());
}

TEST(BattleStateHash, EntityHandlesHashAsCreationRanksNotIndexes) {
  Client a("me", "Coop");
  Client b("me", "Coop", 3);
  // Without this the equal hashes would prove nothing: the three extra entities must really have
  // shifted the indexes.
  ASSERT_NE(a.hero.index, b.hero.index);
  ASSERT_EQ(a.Hash(), b.Hash());

  // Pointing the hero at its own nexus instead of the enemy's is a different state.
  ParameterComponent hero = b.Hero();
  // Both nexuses exist, so only the rank of the target differs.
  hero.target = b.nexuses[0];
  b.test.world().Set(b.hero, hero);
  EXPECT_NE(a.Hash(), b.Hash());
  // A handle to a gone entity reads as none.
  hero.target = {999, 1};
  b.test.world().Set(b.hero, hero);
  ParameterComponent aHero = a.Hero();
  aHero.target = ecs::Entity::Null;
  a.test.world().Set(a.hero, aHero);
  EXPECT_EQ(a.Hash(), b.Hash());
}

TEST(BattleStateHash, DualClientsSeeingTheFieldMirroredAgree) {
  Client red("me");       // Red stands left
  Client blue("rival");   // Red stands right: every x, side and facing mirrored
  // Makes sure the two views are really mirrored before their hashes are compared.
  ASSERT_NE(red.Hero().position.x, blue.Hero().position.x);
  EXPECT_EQ(red.Hash(), blue.Hash());

  ParameterComponent hero = blue.Hero();
  hero.position.x -= 10;  // mirrored: forward for blue's view is 10 back for red's
  blue.test.world().Set(blue.hero, hero);
  EXPECT_NE(red.Hash(), blue.Hash());
  hero = red.Hero();
  // Red's hero goes from -500 to -490 and blue's went from 500 to 490, so they are mirror images
  // again.
  hero.position.x += 10;
  red.test.world().Set(red.hero, hero);
  EXPECT_EQ(red.Hash(), blue.Hash());
}

}  // namespace
