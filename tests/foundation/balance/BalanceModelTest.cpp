/*
 * Covers the rules that the balance records carry themselves, without a manager or files: attack
 * and hp by level, spell stack rows, weighted summons, season and ad lookups. It also fixes what
 * equality and hashing mean for records with floats, texts and shared lists, and how an absent
 * list differs from an empty one. Each test builds its own small records, so none depends on
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "foundation/balance/BalanceData.h"

namespace {

TEST(HeroDataTest, LevelsPastTheListKeepItsLastIncrease) {
  HeroData hero;
  hero.baseAttack = 100;
  hero.baseHp = 500;
  // Each entry is the whole increase at its level, not a step added to the ones before. Level 3
  // reads the third entry and gives 100 + 12 = 112, not 117. Levels of 0 and below give the base
  // value.
  hero.incAttackPerLevel = {0, 5, 12};
  hero.incHpPerLevel = {0, 50, 120};
  const struct {
    int level, attack, hp;
  } cases[] = {{0, 100, 500}, {-3, 100, 500}, {1, 100, 500}, {2, 105, 550}, {3, 112, 620}, {9, 112, 620}};
  for (const auto& c : cases) {
    EXPECT_EQ(hero.GetAttack(c.level), c.attack) << c.level;
    EXPECT_EQ(hero.GetHp(c.level), c.hp) << c.level;
  }

  // An absent list and a present but empty one both have no last entry to fall back to, so the
  // base value stays.
  for (const SharedList<int>& list : {SharedList<int>(), SharedList<int>(std::vector<int>{})}) {
    hero.incAttackPerLevel = list;
    for (int level : {0, 1, 5}) EXPECT_EQ(hero.GetAttack(level), 100) << "no level table";
  }
}

TEST(SpellDataTest, StackRowsMatchStackFromZeroAndWaveWhenGiven) {
  SpellData spell;
  spell.stacks = {SpellStackData{.wave = 1, .stack = 1, .damage = 10}, SpellStackData{.wave = 2, .stack = 1, .damage = 20},
                  SpellStackData{.wave = 2, .stack = 2, .damage = 30}};
  const struct {
    int stack, wave, damage;
  } cases[] = {{0, 0, 10}, {0, 2, 20}, {1, -1, 30}, {1, 1, 0}, {3, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(spell.GetStack(c.stack, c.wave).damage, c.damage) << c.stack << "/" << c.wave;
  EXPECT_EQ(spell.GetStack(3, 0), SpellStackData::Null);
  EXPECT_EQ(SpellData::MaxStack(), 3);
}

TEST(SummonDataTest, PicksByRunningWeight) {
  SkillActionData::SummonData summon;
  summon.types = {Tuple(11, 30), Tuple(12, 70)};
  const struct {
    int rand, type;
  } cases[] = {{0, 11}, {30, 11}, {31, 12}, {100, 12}, {101, 0}};
  for (const auto& c : cases) EXPECT_EQ(summon.GetType(c.rand), c.type) << c.rand;
  EXPECT_EQ(SkillActionData::SummonData{}.GetType(0), 0);
}

TEST(TargetingFilterTest, AllLeavesOutBosses) {
  EXPECT_EQ(static_cast<int>(TargetingFilter::All), 7);
  EXPECT_FALSE(HasFlag(TargetingFilter::All, TargetingFilter::Boss));
  EXPECT_TRUE(HasFlag(TargetingFilter::All, TargetingFilter::Air));
  EXPECT_EQ(static_cast<int>(TargetingFilter::All | TargetingFilter::Boss), 15);
  // None has no bits to test, and asking for it answers false, not true.
  EXPECT_FALSE(HasFlag(TargetingFilter::Ground, TargetingFilter::None));
}

TEST(RecordEqualityTest, FloatFieldsTreatTwoNotANumbersAsEqual) {
  // Plain float comparison calls NaN unequal to itself, which would make such a record differ from
  // its own copy.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ((SpellStackData{.stack = 1, .value = nan}), (SpellStackData{.stack = 1, .value = nan}));
  EXPECT_NE((SpellStackData{.stack = 1, .value = nan}), (SpellStackData{.stack = 1, .value = 0.0f}));
  EXPECT_EQ((AoeData{.keepTime = nan}), (AoeData{.keepTime = nan}));
  EXPECT_EQ((AoeData{.keepTime = nan}).GetHashCode(), (AoeData{.keepTime = nan}).GetHashCode());
  // 0.0 and -0.0 compare equal, so their hashes have to agree as well.
  EXPECT_EQ((AoeData{.value1 = 0.0f}).GetHashCode(), (AoeData{.value1 = -0.0f}).GetHashCode());
}

TEST(RecordEqualityTest, CardsCompareTextsByValueAndListsByIdentity) {
  CardData card;
  card.key = "Knight";
  card.type = 1;
  card.hero.skills = {SkillData{.id = 1}};
  // The copy shares the skills list with the original, which is why the two are equal.
  const CardData copy = card;
  EXPECT_EQ(copy, card);
  EXPECT_EQ(copy.GetHashCode(), card.GetHashCode());

  CardData rebuilt = card;
  rebuilt.hero.skills = {SkillData{.id = 1}};
  EXPECT_NE(rebuilt, card) << "an equal list that is another list";

  CardData renamed = card;
  renamed.key = "Knight2";
  EXPECT_NE(renamed, card);
  EXPECT_EQ(CardData{}, CardData::Null);
}

TEST(RecordEqualityTest, LevelUpStepsHashAsCostXorExpTimes397) {
  // With exp 3 and cost 5 this is 5 ^ 1191 = 1186.
  EXPECT_EQ((CardLevelUpData{3, 5}).GetHashCode(), 5 ^ (3 * 397));
  EXPECT_EQ(CardLevelUpData::Null, (CardLevelUpData{0, 0}));
}

TEST(SeasonBalanceDataTest, FindsTheSeasonOrFallsBackToTheFirst) {
  SeasonBalanceData season;
  // Without seasons there is no first one to fall back to.
  EXPECT_THROW(season.GetData(1), std::out_of_range);
  season.datas = {SeasonData{.season = 4, .maxTrophy = 40}, SeasonData{.season = 5, .maxTrophy = 50}};
  EXPECT_EQ(season.GetData(5).maxTrophy, 50);
  EXPECT_EQ(season.GetData(9).maxTrophy, 40);
}

TEST(AdBalanceDataTest, UnitOfThisPlatformOrNone) {
  AdBalanceData ad;
  // Two Android entries show that the first match is taken. The lists not set here stay absent and
  // give no unit.
  ad.coinChargeUnitIds = {{AdPlatform::IOS, "ios"}, {AdPlatform::Android, "android-1"}, {AdPlatform::Android, "android-2"}};
  ad.coopPlayChargeUnitIds = {{AdPlatform::IOS, "ios"}};
  EXPECT_EQ(AdBalanceData::GetAdPlatform(), AdPlatform::Android);
  EXPECT_EQ(ad.GetCoinChargeUnitId(), "android-1");
  EXPECT_EQ(ad.GetCoopPlayChargeUnitId(), std::nullopt);
  EXPECT_EQ(ad.GetSpecialShopUnitId(), std::nullopt);
}

TEST(SharedListTest, AbsentReadsEmptyAndIndexesAreChecked) {
  const SharedList<int> absent;
  EXPECT_TRUE(absent.IsAbsent());
  EXPECT_TRUE(absent.empty());
  EXPECT_EQ(absent.begin(), absent.end());
  EXPECT_THROW(absent.back(), std::out_of_range);

  const SharedList<int> list = {1, 2};
  EXPECT_FALSE(list.IsAbsent());
  EXPECT_EQ(list[1], 2);
  EXPECT_THROW(list[2], std::out_of_range);
  EXPECT_TRUE(list == SharedList<int>(list));
  // Same values in a separately built list are not equal; two absent lists are.
  EXPECT_FALSE(list == (SharedList<int>{1, 2}));
  EXPECT_TRUE(absent == SharedList<int>());
}

}  // namespace
