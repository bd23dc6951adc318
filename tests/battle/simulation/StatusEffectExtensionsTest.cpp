/*
 * Checks the helpers that classify status effects and that read or edit a unit's effect buffer,
 * without running any combat stage. A table fixes which types count as debuffs and as crowd
 * control. A fixture then fills a real buffer with numbered effects, so that a test can tell by id
 * which entries were found, kept or removed. The ids handed out by a battle context are tested
 * apart from the buffer.
 */
#include "battle/simulation/StatusEffectExtensions.h"

#include <gtest/gtest.h>

#include <vector>

#include "BattleTestSupport.h"
#include "platform/ecs/World.h"

namespace {

using S = StatusEffectType;

// The crowd control types, Stun, Bubble and Confuse, are debuffs as well; Temptation and the Dec
// types are debuffs only. Sleep is neither, although it also holds a unit back.
TEST(StatusEffectClasses, DebuffAndCrowdControlTable) {
  struct Case {
    S type;
    bool debuff, cc;
  };
  const Case cases[] = {
      {S::None, false, false},           {S::Stun, true, true},
      {S::Sleep, false, false},          {S::Rush, false, false},
      {S::Temptation, true, false},      {S::Bubble, true, true},
      {S::Stealth, false, false},        {S::Confuse, true, true},
      {S::Invincible, false, false},     {S::IncMoveSpeed, false, false},
      {S::DecMoveSpeed, true, false},    {S::IncAttackSpeed, false, false},
      {S::DecAttackSpeed, true, false},  {S::IncAttack, false, false},
      {S::DecAttack, true, false},       {S::IncEvade, false, false},
      {S::IncBlockRangeAtk, false, false}, {S::IncBlockMeleeAtk, false, false},
      {S::IncDefense, false, false},     {S::DecDefense, true, false},
      {S::ReshapeAbility, false, false}, {S::AddDamageToHero, false, false},
      {S::AddDamageToNexus, false, false}, {S::AddDamagePerEnemyHP, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusEffectExtensions::IsDebuff(c.type), c.debuff) << static_cast<int>(c.type);
    EXPECT_EQ(StatusEffectExtensions::IsCC(c.type), c.cc) << static_cast<int>(c.type);
  }
}

// A unit's buffer: ids 1.., in the order given.
class StatusEffectBuffer : public ::testing::Test {
 protected:
  StatusEffectBuffer() : entity(world.CreateEntity()), buffer(world.AddBuffer<StatusEffectData>(entity)) {}

  void Fill(std::vector<StatusEffectData> effects) {
    for (StatusEffectData& effect : effects) {
      // The id comes from the length before the add, which yields 1, 2, 3 as long as nothing was
      // removed in between.
      effect.id = buffer.Length() + 1;
      buffer.Add(effect);
    }
  }
  static StatusEffectData Effect(S type, float value = 0.0f, float value2 = 0.0f, float value3 = 0.0f) {
    StatusEffectData effect;
    effect.type = type;
    effect.value = value;
    effect.value2 = value2;
    effect.value3 = value3;
    return effect;
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const StatusEffectData& effect : buffer) ids.push_back(effect.id);
    return ids;
  }

  // The order of these members matters: they are initialised in it, the entity needs the world,
  // and the buffer needs both.
  ecs::World world;
  ecs::Entity entity;
  ecs::DynamicBuffer<StatusEffectData> buffer;
};

TEST_F(StatusEffectBuffer, LookupsAndSumsInBufferOrder) {
  Fill({Effect(S::IncAttack, 0.1f, 1.0f, 5.0f), Effect(S::Stun), Effect(S::IncAttack, 0.2f, 2.0f, 6.0f),
        Effect(S::DecAttack, 0.3f)});
  EXPECT_TRUE(StatusEffectExtensions::HasEffect(buffer, {S::Sleep, S::Stun}));
  EXPECT_FALSE(StatusEffectExtensions::HasEffect(buffer, {S::Sleep, S::Bubble}));
  EXPECT_FALSE(StatusEffectExtensions::HasEffect(buffer, {}));
  EXPECT_TRUE(StatusEffectExtensions::Exists(buffer, 4));
  EXPECT_FALSE(StatusEffectExtensions::Exists(buffer, 5));

  // Both IncAttack entries count and DecAttack stays out: 1 + 2 for the second value, 5 + 6 for
  // the third. A type without an entry gives 0.
  EXPECT_EQ(StatusEffectExtensions::GetValue(buffer, S::IncAttack), 0.1f + 0.2f);
  EXPECT_EQ(StatusEffectExtensions::GetValue2(buffer, S::IncAttack), 3.0f);
  EXPECT_EQ(StatusEffectExtensions::GetValue3(buffer, S::IncAttack), 11.0f);
  EXPECT_EQ(StatusEffectExtensions::GetValue(buffer, S::IncDefense), 0.0f);
}

TEST_F(StatusEffectBuffer, FullOnlyWithAPositiveMaximum) {
  Fill({Effect(S::ReshapeAbility), Effect(S::Stun), Effect(S::ReshapeAbility)});
  struct Case {
    S type;
    int maxCount;
    bool full;
  };
  // The buffer holds two ReshapeAbility entries, so a maximum of 1 or 2 is reached and 3 is not. A
  // maximum of 0 or below sets no limit.
  const Case cases[] = {
      {S::ReshapeAbility, 0, false}, {S::ReshapeAbility, -1, false}, {S::ReshapeAbility, 1, true},
      {S::ReshapeAbility, 2, true},  {S::ReshapeAbility, 3, false},  {S::Confuse, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusEffectExtensions::IsStatusEffectAlreadyFull(buffer, c.type, c.maxCount), c.full)
        << static_cast<int>(c.type) << " max " << c.maxCount;
  }
}

// The result tells whether anything was removed. Taking ids 1, 3 and 5 out at once also checks
// that no entry is skipped while the buffer shrinks.
TEST_F(StatusEffectBuffer, RemoveEffectTakesEveryEntryOfTheTypesAndKeepsTheRestInOrder) {
  Fill({Effect(S::Stun), Effect(S::Rush), Effect(S::Sleep), Effect(S::Rush), Effect(S::Bubble)});
  EXPECT_FALSE(StatusEffectExtensions::RemoveEffect(buffer, {S::Confuse}));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(StatusEffectExtensions::RemoveEffect(buffer, {S::Stun, S::Sleep, S::Bubble}));
  EXPECT_EQ(Ids(), (std::vector<int>{2, 4}));
  EXPECT_TRUE(StatusEffectExtensions::RemoveEffect(buffer, {S::Rush}));
  EXPECT_TRUE(buffer.IsEmpty());
}

// Binding a battle between two calls does not restart the count, and the second context counts on
// its own.
TEST(StatusEffectIds, CountFromOnePerContextAndNeverReset) {
  battle_test::TestContext first;
  battle_test::TestContext second;
  EXPECT_EQ(first.context.GenerateStatusEffectId(), 1);
  EXPECT_EQ(first.context.GenerateStatusEffectId(), 2);
  first.battle().Bind(battle_test::MakeInfo());
  EXPECT_EQ(first.context.GenerateStatusEffectId(), 3);
  EXPECT_EQ(second.context.GenerateStatusEffectId(), 1);
}

}  // namespace
