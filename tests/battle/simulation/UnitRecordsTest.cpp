/*
 * Pins down the small rules carried by the battle's plain records: who may be attacked or hit by a
 * spell, which way a unit faces, how records compare and hash, and how spawner and wave-task
 * records are filled in. The unit tests share a fixture that pairs a free-standing
 * ParameterComponent with an entity holding its status effects, so a record finds its effects
 * through its owner. The remaining tests build records directly and compare them field by field or
 * against fixed hash values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/simulation/components/MinionSpawnTaskData.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "BattleTestSupport.h"
#include "platform/ecs/World.h"

namespace {

using namespace battle_test;
using ecs::Entity;

// Units in one world, each with its own status-effect buffer.
class UnitRecords : public ::testing::Test {
 protected:
  // The record is returned by value and never added to the world; only the owner entity and its
  // effect buffer live there. Tests can therefore edit fields freely, while effects have to go
  // through Give.
  ParameterComponent Unit(TeamType team, int x, float direction, TargetingFilter filter = TargetingFilter::All) {
    ParameterComponent unit;
    unit.owner = world.CreateEntity();
    world.AddBuffer<StatusEffectData>(unit.owner);
    unit.unitType = UnitType::Hero;
    unit.team = team;
    unit.hp = 100;
    unit.maxHp = 100;
    unit.position = {x, 300, 0};
    unit.orgDirection = direction;
    unit.targetingFilter = filter;
    return unit;
  }
  // Writes to the owner's buffer and not to the record, so each copy with the same owner sees the
  // effect.
  void Give(const ParameterComponent& unit, StatusEffectType type) {
    StatusEffectData effect;
    effect.type = type;
    world.GetBuffer<StatusEffectData>(unit.owner).Add(effect);
  }

  ecs::World world;
};

TEST_F(UnitRecords, CanBeAttackTargetTable) {
  struct Case {
    const char* what;
    TargetingFilter filter;     // the attacker's
    float direction;            // the attacker's facing, at x = 1000
    TeamType targetTeam;
    int targetX;
    int targetHp;
    UnitType targetType;
    bool targetIsAir;
    StatusEffectType targetEffect;
    StatusEffectType attackerEffect;
    bool expected;
  };
  using F = TargetingFilter;
  using S = StatusEffectType;
  // The attacker is always Red and stands at 1000, so a target at 1200 is ahead of a +1 facer and
  // one at 800 is ahead of a -1 facer. Confuse flips the facing: the +1 attacker then loses the
  // target at 1200 and gains the one at 800. Equal x counts as ahead for either facing.
  const Case cases[] = {
      {"enemy ahead", F::Ground, 1.0f, TeamType::Blue, 1200, 100, UnitType::Hero, false, S::None, S::None, true},
      {"same team", F::All, 1.0f, TeamType::Red, 1200, 100, UnitType::Hero, false, S::None, S::None, false},
      {"dead", F::All, 1.0f, TeamType::Blue, 1200, 0, UnitType::Hero, false, S::None, S::None, false},
      {"ground filter, air target", F::Ground, 1.0f, TeamType::Blue, 1200, 100, UnitType::Hero, true, S::None,
       S::None, false},
      {"air filter, ground target", F::Air, 1.0f, TeamType::Blue, 1200, 100, UnitType::Hero, false, S::None,
       S::None, false},
      {"air filter, air target", F::Air, 1.0f, TeamType::Blue, 1200, 100, UnitType::Hero, true, S::None, S::None,
       true},
      {"nexus without the Nexus bit", F::Ground | F::Air, 1.0f, TeamType::Blue, 1200, 100, UnitType::Nexus, false,
       S::None, S::None, false},
      {"nexus with only the Nexus bit", F::Nexus, 1.0f, TeamType::Blue, 1200, 100, UnitType::Nexus, true, S::None,
       S::None, true},
      {"behind", F::All, 1.0f, TeamType::Blue, 999, 100, UnitType::Hero, false, S::None, S::None, false},
      {"same x facing +1", F::All, 1.0f, TeamType::Blue, 1000, 100, UnitType::Hero, false, S::None, S::None, true},
      {"same x facing -1", F::All, -1.0f, TeamType::Blue, 1000, 100, UnitType::Hero, false, S::None, S::None, true},
      {"ahead of a -1 facer", F::All, -1.0f, TeamType::Blue, 800, 100, UnitType::Hero, false, S::None, S::None,
       true},
      {"confused: +1 aims back", F::All, 1.0f, TeamType::Blue, 1200, 100, UnitType::Hero, false, S::None,
       S::Confuse, false},
      {"confused: +1 hits at or below", F::All, 1.0f, TeamType::Blue, 800, 100, UnitType::Hero, false, S::None,
       S::Confuse, true},
      {"hidden", F::All, 1.0f, TeamType::Blue, 1200, 100, UnitType::Hero, false, S::Stealth, S::None, false},
      {"boss bit is not needed", F::Ground, 1.0f, TeamType::Blue, 1200, 100, UnitType::Hero, false, S::None,
       S::None, true},
  };
  // Each row makes two new entities, so effects given for one row cannot reach the next.
  for (const Case& c : cases) {
    ParameterComponent attacker = Unit(TeamType::Red, 1000, c.direction, c.filter);
    ParameterComponent target = Unit(c.targetTeam, c.targetX, -1.0f);
    target.hp = c.targetHp;
    target.unitType = c.targetType;
    target.isAir = c.targetIsAir;
    // Set for each row, so the rows that expect true also show that a boss is hit without its own
    // filter bit, as with the Ground-only filter in the last row.
    target.isBoss = true;
    if (c.targetEffect != S::None) Give(target, c.targetEffect);
    if (c.attackerEffect != S::None) Give(attacker, c.attackerEffect);
    EXPECT_EQ(attacker.CanBeAttackTarget(world, target), c.expected) << c.what;
  }
}

TEST_F(UnitRecords, DirectionTurnsWhileConfusedAndReadsTheOwnersBufferFromACopy) {
  ParameterComponent unit = Unit(TeamType::Red, 0, 1.0f);
  // Taken before any effect is given. It still sees the later ones because Direction looks up the
  // buffer through owner.
  const ParameterComponent copy = unit;
  EXPECT_EQ(copy.Direction(world), 1.0f);
  // An effect other than Confuse leaves the facing as it was.
  Give(unit, StatusEffectType::Stun);
  EXPECT_EQ(copy.Direction(world), 1.0f);
  Give(unit, StatusEffectType::Confuse);
  EXPECT_EQ(copy.Direction(world), -1.0f);

  // A unit whose entity is gone, or never had one, carries no effects.
  world.DestroyEntity(unit.owner);
  // With the owner gone there is no buffer to read, so the result falls back to orgDirection, even
  // though the unit was confused a moment ago.
  EXPECT_EQ(copy.Direction(world), 1.0f);
  EXPECT_EQ(ParameterComponent::Null.Direction(world), 0.0f);
}

// The spell rule is looser than the attack rule: it takes no world, so facing changes and effects
// play no part, and only team and hp decide here.
TEST_F(UnitRecords, CanBeSpellTargetIsAnotherTeamAlive) {
  ParameterComponent caster = Unit(TeamType::Red, 0, 1.0f);
  ParameterComponent enemy = Unit(TeamType::Blue, -500, 1.0f);  // behind does not matter
  EXPECT_TRUE(caster.CanBeSpellTarget(enemy));
  enemy.hp = 0;
  EXPECT_FALSE(caster.CanBeSpellTarget(enemy));
  ParameterComponent ownNexus = Unit(TeamType::Red, 0, 1.0f);
  ownNexus.unitType = UnitType::Nexus;
  // Refused for its team: this nexus has hp 100, so being alive is not enough.
  EXPECT_FALSE(caster.CanBeSpellTarget(ownNexus));
}

// Record positions are whole hundredths of a world unit: 1250 becomes 12.5 and the height 300 set
// by Unit becomes 3.0. A unit whose attackStyle was never set counts as melee.
TEST_F(UnitRecords, WorldPositionAndMeleeStyle) {
  ParameterComponent unit = Unit(TeamType::Red, 1250, 1.0f);
  EXPECT_TRUE(unit.WorldPosition().Equals({12.5f, 3.0f, 0.0f}));
  EXPECT_TRUE(unit.IsMeleeAttack());
  unit.attackStyle = AttackStyleType::Throw;
  EXPECT_FALSE(unit.IsMeleeAttack());
}

TEST(ParameterComponentRecord, EqualityComparesEveryFieldWithFloatEquality) {
  EXPECT_EQ(ParameterComponent{}, ParameterComponent::Null);
  ParameterComponent a;
  a.owner = {1, 0};
  EXPECT_NE(a, ParameterComponent::Null);

  ParameterComponent nan = ParameterComponent::Null;
  nan.attackSpeed = std::nanf("");
  // The language's == is false for two NaNs, so the record has to compare floats by a rule that
  // treats them as equal.
  EXPECT_EQ(nan, nan);
  ParameterComponent negativeZero = ParameterComponent::Null;
  negativeZero.orgDirection = -0.0f;
  EXPECT_EQ(negativeZero, ParameterComponent::Null);
  // The bits of -0.0 and 0.0 differ, yet the two records are equal, so the hash must bring both
  // zeros to one value or equal records would hash apart.
  EXPECT_EQ(negativeZero.GetHashCode(), ParameterComponent::Null.GetHashCode());

  // Every field counts, the last ones and vectors included.
  ParameterComponent late = ParameterComponent::Null;
  late.ccImmune = true;
  EXPECT_NE(late, ParameterComponent::Null);
  ParameterComponent smooth = ParameterComponent::Null;
  smooth.scaleSmoothVel.z = 0.5f;
  EXPECT_NE(smooth, ParameterComponent::Null);
  ParameterComponent version = ParameterComponent::Null;
  // Only the entity's second number differs from Null here, which shows that the index alone does
  // not decide equality.
  version.target = {0, 1};
  EXPECT_NE(version, ParameterComponent::Null);
}

TEST(ParameterComponentRecord, HashCombinesTheFieldsInOrderTimes397) {
  // A record whose fields all hash to zero stays at zero however often it is multiplied.
  EXPECT_EQ(ParameterComponent::Null.GetHashCode(), 0);
  ParameterComponent unit;
  unit.owner = {1, 9};  // an entity hashes to its index
  unit.hp = 3;
  unit.orgDirection = 1.0f;  // its bits
  // The running product overflows 32 bits and wraps, hence the negative number. Adding, removing
  // or reordering hashed fields changes it.
  EXPECT_EQ(unit.GetHashCode(), -1701302506);
}

TEST(PlayerComponentRecord, EqualityAndHash) {
  PlayerComponent player;
  player.entity = {2, 4};
  player.teamEntity = {3, 1};
  player.playerNo = 1;
  player.team = TeamType::Blue;
  player.side = SideType::Right;
  player.energy = 5;
  player.ai = true;
  // Pinned like the unit hash above, so a change in the fields hashed or in their order shows up
  // here.
  EXPECT_EQ(player.GetHashCode(), 257177172);
  EXPECT_EQ(PlayerComponent::Null.GetHashCode(), 0);
  EXPECT_TRUE(PlayerComponent::Null.entity.IsNull());
  PlayerComponent other = player;
  EXPECT_EQ(other, player);
  // The one difference between the two records, so this field must take part in equality.
  other.selectedCardByAi = 1;
  EXPECT_NE(other, player);
}

TEST(SpawnerFactories, FromACommandAndForAWaveMinion) {
  Core::BattleCommand command;
  command.playerNo = 1;
  command.id = 42;
  command.type = 101;
  command.level = 3;
  command.stack = 2;  // not used
  command.tick = 60;
  // The 2 becomes number and the 10 is added to the command's tick: 60 + 10 = 70.
  const SpawnerComponent fromCard = SpawnerComponent::Create(command, 2, 10);
  EXPECT_TRUE(fromCard.master.IsNull());
  EXPECT_EQ(fromCard.tick, 70);
  EXPECT_EQ(fromCard.playerNo, 1);
  EXPECT_EQ(fromCard.id, 42);
  EXPECT_EQ(fromCard.cardType, 101);
  EXPECT_EQ(fromCard.level, 3);
  // Stays 1 although the command's stack is 2.
  EXPECT_EQ(fromCard.count, 1);
  EXPECT_EQ(fromCard.number, 2);
  EXPECT_TRUE(fromCard.useSkill);
  EXPECT_FALSE(fromCard.summoned || fromCard.useCustomPos || fromCard.isBoss || fromCard.isMinion);
  EXPECT_EQ(fromCard.atkRatio + fromCard.hpRatio + fromCard.scaleRatio, 0.0f);

  TestContext client;
  Battle& battle = client.battle();
  // The seed holds the last id given out. Each minion raises it by one and takes the result, so a
  // seed of 5 yields ids 6 and 7 and ends at 7.
  battle.SetIdSeed(5);
  // The attack ratio comes before the hp ratio here, the reverse of CoopSpawnerData. Both are
  // floats, so swapping them would compile without complaint.
  const SpawnerComponent first = SpawnerComponent::CreateMinion(battle, 90, 201, 2, 1.5f, 2.0f, 0.5f, true);
  const SpawnerComponent second = SpawnerComponent::CreateMinion(battle, 95, 202, 1, 0.0f, 0.0f, 0.0f, false);
  EXPECT_EQ(first.id, 6);
  EXPECT_EQ(second.id, 7);
  EXPECT_EQ(battle.IdSeed(), 7);
  EXPECT_EQ(first.playerNo, 2);
  EXPECT_EQ(first.tick, 90);
  EXPECT_EQ(first.cardType, 201);
  EXPECT_EQ(first.atkRatio, 1.5f);
  EXPECT_EQ(first.hpRatio, 2.0f);
  EXPECT_EQ(first.scaleRatio, 0.5f);
  EXPECT_TRUE(first.isBoss && first.isMinion && first.useSkill);
  EXPECT_FALSE(second.isBoss);
}

TEST(MinionSpawnTask, KeepsTheSpawnersTypeLevelAndRatios) {
  // Filled by position: type, level, hp ratio, attack ratio, scale ratio, then a delay and a
  // count. The task's delay is the 17 passed to Create, not the spawner's own 3.0.
  CoopSpawnerData spawner{301, 4, 2.0f, 1.5f, 0.75f, 3.0f, 9};
  const MinionSpawnTaskData task = MinionSpawnTaskData::Create(2, 17, true, spawner);
  EXPECT_EQ(task.wave, 2);
  EXPECT_EQ(task.delay, 17);
  EXPECT_TRUE(task.isBoss);
  EXPECT_EQ(task.type, 301);
  EXPECT_EQ(task.level, 4);
  EXPECT_EQ(task.hpRatio, 2.0f);
  EXPECT_EQ(task.atkRatio, 1.5f);
  EXPECT_EQ(task.scaleRatio, 0.75f);
}

}  // namespace
