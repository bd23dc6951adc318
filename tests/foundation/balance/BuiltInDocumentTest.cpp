/*
 * Checks the balance document that ships with the program: its text is complete, its values pass
 * the consistency rules, and its content is varied enough to reach the rules of the battle. The
 * document is parsed once for the suite and shared by its tests. Coverage walks over the cards and
 * collects the enum values and features they use, which are then compared with the expected sets.
 * The last test counts cards and looks through waves, missions, shop and ads for content of each
 * required kind.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/balance/BalanceDataCheck.h"
#include "foundation/balance/BalanceDataJson.h"
#include "foundation/balance/BuiltInText.h"

namespace {

// Joins the problems into one text, so that a failed comparison with "" prints all of them and not
// just how many there are.
std::string Lines(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& problem : problems) all += problem + "\n";
  return all;
}

class BuiltInDocument : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Tests share this one copy, so they must leave it
  // unchanged. Parse throws on a document it cannot read, and then the suite fails here.
  static void SetUpTestSuite() {
    text = new std::string(BuiltInBalanceText());
    data = new BalanceData(BalanceDataJson::Parse(*text));
  }
  static void TearDownTestSuite() {
    delete data;
    delete text;
  }
  static std::string* text;
  static BalanceData* data;
};

std::string* BuiltInDocument::text = nullptr;
BalanceData* BuiltInDocument::data = nullptr;

TEST_F(BuiltInDocument, HasEveryFieldAndNoUnknownMember) {
  ASSERT_FALSE(text->empty());
  // Works on the text because the parsed record no longer shows the difference: Parse skips
  // unknown members and fills missing ones with defaults.
  EXPECT_EQ(Lines(BalanceDataCheck::Strict(*text)), "");
}

TEST_F(BuiltInDocument, IsPlayableByTheBattleRules) { EXPECT_EQ(Lines(BalanceDataCheck::Consistency(*data)), ""); }

}  // namespace

namespace {

// What the document's cards exercise, gathered once.
struct Coverage {
  // Enum values are kept as plain numbers, so they can be compared with ranges and print readably.
  std::set<int> roles, styles, spawnCounts, tiers, usages, targets, sorts, skillConditions, actionConditions, actions,
      actionTargets, effects, projectiles, aoes, spellActions, moveDirections, spawnLocations;
  std::set<bool> air, coopSpells, tierLimitedSpells;
  // Each of these needs just one card that has the feature; later cards cannot reset it.
  bool notMove = false, selfDestroy = false, revive = false, dashSelfDestruct = false, skillFilter = false,
       bossFilter = false;

  // Adds the effects as they are, None included. A list entry without a type would therefore add
  // 0, which is not among the expected values, and fail the comparison.
  void Effects(const SharedList<StatusEffectData>& list) {
    for (const StatusEffectData& effect : list) effects.insert(static_cast<int>(effect.type));
  }
  void Aoe(const AoeData& aoe) { aoes.insert(static_cast<int>(aoe.type)); }

  // Visits hidden cards too: what counts here is which rules the document reaches, not what a
  // player is offered.
  explicit Coverage(const BalanceData& data) {
    for (const CardData& card : data.cards) {
      if (card.category == CardCategory::Spell) {
        spellActions.insert(static_cast<int>(card.spell.action));
        coopSpells.insert(card.spell.coop);
        // A maxTier of 0 means no limit.
        tierLimitedSpells.insert(card.spell.maxTier > 0);
        // The hero part of a spell card says nothing about the spell. Counting it would let
        // default values such as role 0 appear covered without a hero that uses them. Card tiers
        // are likewise gathered from heroes alone.
        continue;
      }
      const HeroData& hero = card.hero;
      tiers.insert(card.tier);
      roles.insert(static_cast<int>(hero.role));
      styles.insert(static_cast<int>(hero.attackStyle));
      spawnCounts.insert(hero.spawnCount);
      moveDirections.insert(static_cast<int>(hero.moveDirection));
      spawnLocations.insert(static_cast<int>(hero.spawnLocation));
      air.insert(hero.isAir);
      notMove |= hero.notMove;
      selfDestroy |= hero.selfDestroyDelay > 0;
      revive |= hero.revivable;
      for (const SkillData& skill : hero.skills) {
        usages.insert(static_cast<int>(skill.usage));
        targets.insert(static_cast<int>(skill.target));
        sorts.insert(static_cast<int>(skill.targetSort));
        skillConditions.insert(static_cast<int>(skill.condition));
        skillFilter |= skill.targetingFilter != TargetingFilter::None;
        bossFilter |= HasFlag(skill.targetingFilter, TargetingFilter::Boss);
        for (const SkillActionData& action : skill.actions) {
          actions.insert(static_cast<int>(action.type));
          actionTargets.insert(static_cast<int>(action.target));
          actionConditions.insert(static_cast<int>(action.condition));
          Effects(action.statusEffects);
          // The move part is looked at for Move actions alone; in other actions its values have no
          // bearing on coverage.
          if (action.type == SkillAction::Move) {
            dashSelfDestruct |= action.move.selfDestructRange > 0;
            // Unlike in the lists, None is normal here and means a move without an effect, so it
            // is left out.
            if (action.move.statusEffect.type != StatusEffectType::None) {
              effects.insert(static_cast<int>(action.move.statusEffect.type));
            }
          }
        }
        for (const ProjectileData& projectile : skill.projectiles) {
          projectiles.insert(static_cast<int>(projectile.type));
          Effects(projectile.statusEffects);
          // aoeData counts just for projectiles of type Aoe, for the same reason as the move part
          // above.
          if (projectile.type == ProjectileType::Aoe) Aoe(projectile.aoeData);
        }
        for (const AoeData& aoe : skill.aoes) Aoe(aoe);
      }
    }
  }
};

// Both ends are included: Range(1, 3) gives 1, 2 and 3. A last value below the first gives an
// empty set.
std::set<int> Range(int first, int last) {
  std::set<int> values;
  for (int v = first; v <= last; ++v) values.insert(v);
  return values;
}

TEST_F(BuiltInDocument, ExercisesEveryRule) {
  const Coverage seen(*data);
  // Status effect numbers come in three separate blocks. The gaps between them matter, since a
  // value from a gap has to fail.
  std::set<int> effects = Range(1, 8);
  effects.merge(Range(100, 111));
  effects.merge(Range(200, 202));
  // None and Aoe are action types the battle has no rule for; a card using them would fail its tick.
  std::set<int> actions = Range(1, 11);
  actions.erase(static_cast<int>(SkillAction::Aoe));

  // Sets are compared for equality, so a row fails when a value is missing and also when an
  // unexpected one turns up. A new enum value used by a card needs its range extended here. Action
  // conditions are listed singly because 1 must not occur.
  const struct {
    const char* what;
    std::set<int> seen, expected;
  } cases[] = {
      {"roles", seen.roles, Range(0, 5)},
      {"attack styles", seen.styles, Range(0, 3)},
      {"spawn counts", seen.spawnCounts, Range(1, 3)},
      {"card tiers", seen.tiers, Range(1, 4)},
      {"move directions", seen.moveDirections, Range(0, 1)},
      {"spawn locations", seen.spawnLocations, Range(0, 1)},
      {"skill usages", seen.usages, Range(0, 5)},
      {"skill targets", seen.targets, Range(0, 2)},
      {"target sorts", seen.sorts, Range(0, 1)},
      {"skill conditions", seen.skillConditions, Range(0, 1)},
      {"action conditions", seen.actionConditions, {0, 2, 3}},
      {"action types", seen.actions, actions},
      {"action targets", seen.actionTargets, Range(0, 1)},
      {"status effects", seen.effects, effects},
      {"projectile types", seen.projectiles, Range(0, 3)},
      {"area types", seen.aoes, Range(0, 1)},
      {"spell actions", seen.spellActions, Range(1, 4)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.seen, c.expected) << c.what;

  // Both values have to occur: ground and air heroes, coop and other spells, limited and unlimited
  // spells.
  EXPECT_EQ(seen.air, (std::set<bool>{false, true}));
  EXPECT_EQ(seen.coopSpells, (std::set<bool>{false, true}));
  EXPECT_EQ(seen.tierLimitedSpells, (std::set<bool>{false, true}));
  EXPECT_TRUE(seen.notMove && seen.selfDestroy && seen.revive && seen.dashSelfDestruct && seen.skillFilter &&
              seen.bossFilter);
}

TEST_F(BuiltInDocument, OffersEnoughCardsAndContent) {
  int heroes = 0, spells = 0;
  for (const CardData& card : data->cards) {
    // Hidden cards are not counted towards what is on offer.
    if (card.hidden) continue;
    heroes += card.category == CardCategory::Hero ? 1 : 0;
    spells += card.category == CardCategory::Spell ? 1 : 0;
  }
  EXPECT_GE(heroes, 16);
  EXPECT_GE(spells, 5);
  // The starting cards have to fill a deck exactly, with none left over.
  EXPECT_EQ(static_cast<int>(data->common.startingCards.size()), data->common.deckSize);

  // The three kinds may come from different waves. A mid-boss spawner counts only if its wave also
  // has a spawn count above 0, and a boss type of 0 means that the entry has no boss.
  bool normal = false, midBoss = false, boss = false;
  for (const CoopWaveData& wave : data->coop.waves) {
    normal |= !wave.normalSpawners.empty();
    for (const CoopBossSpawnerData& entry : wave.bossSpawners) {
      midBoss |= !entry.midBossSpawners.empty() && wave.midBossSpawnCount > 0;
      boss |= entry.bossSpawner.type != 0;
    }
  }
  EXPECT_TRUE(normal && midBoss && boss);
  EXPECT_FALSE(data->dual.nexusActions.empty());
  // Bot and nexus lookups past the end return the last entry, so a list that is too short would go
  // unnoticed in play; the sizes are compared here instead.
  EXPECT_EQ(data->bots.size(), data->common.nexusHp.size()) << "one bot and one nexus per league tier";
  EXPECT_EQ(data->bots.size(), data->leagueTiers.size());

  // Mission categories are pooled from daily, normal and event missions, so each category has to
  // occur in at least one of the three sources.
  std::set<int> missionCategories, productCategories, priceTypes;
  for (const auto* list : {&data->mission.dailyMissions, &data->mission.normalMissions}) {
    for (const MissionData& mission : *list) missionCategories.insert(static_cast<int>(mission.category));
  }
  for (const EventMissionData& event : data->mission.eventMissions) {
    for (const MissionData& mission : event.missions) missionCategories.insert(static_cast<int>(mission.category));
  }
  for (const ShopProductData& product : data->shop.products) {
    productCategories.insert(static_cast<int>(product.category));
    priceTypes.insert(static_cast<int>(product.priceType));
  }
  EXPECT_EQ(missionCategories, Range(0, 2));
  EXPECT_EQ(productCategories, Range(0, 3));
  EXPECT_EQ(priceTypes, Range(0, 4));
  EXPECT_FALSE(data->shop.specialProductGroups.empty());
  EXPECT_FALSE(data->emotes.empty());
  EXPECT_FALSE(data->season.datas.empty());
  // Each getter gives a unit for the platform the test runs on, or nothing. Units for another
  // platform alone would not be enough.
  EXPECT_TRUE(data->ad.GetCoinChargeUnitId() && data->ad.GetCoopPlayChargeUnitId() && data->ad.GetNormalLootBoxUnitId() &&
              data->ad.GetPremiumLootBoxUnitId() && data->ad.GetSpecialShopUnitId());
}

}  // namespace
