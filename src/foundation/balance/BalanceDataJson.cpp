/*
 * Converts balance records between C++ structs and JSON, matching members by field name. A macro
 * generates a to_json/from_json pair for each listed record, and nlohmann/json finds the pairs by
 * argument-dependent lookup, so a record that holds other records converts them by calling their
 * pairs in turn. Parse runs text through JsonMembers::ParseText, then through the pair for
 * BalanceData down to the smallest record, and last checks the cards as a whole. Write goes the
 * opposite way from the same field lists.
 */
#include "foundation/balance/BalanceDataJson.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>

// Each record's fields are named once; reading and writing both follow that list.
#define CARDLANE_WRITE_FIELD(field) json[#field] = record.field;
// The field name serves both as the member expression and, stringified, as the JSON key, so
// renaming a struct field also renames its key in the document. The value goes into the local
// named read that CARDLANE_RECORD declares.
#define CARDLANE_READ_FIELD(field) JsonMembers::Read(json, #field, read.field);
// Defines both conversions of one record. Writing starts from a fresh object, which drops whatever
// the target held before. Reading fills a local default-constructed Type and moves it into the
// record only at the end: an exception halfway leaves the caller's record as it was, and a member
// missing from the JSON gets the default of Type instead of a stale value. The paste macro of
// nlohmann/json takes only some sixty names, which limits how many fields one record can list.
#define CARDLANE_RECORD(Type, ...)                                            \
  void to_json(nlohmann::json& json, const Type& record) {                    \
    json = nlohmann::json::object();                                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CARDLANE_WRITE_FIELD, __VA_ARGS__)) \
  }                                                                           \
  void from_json(const nlohmann::json& json, Type& record) {                  \
    JsonMembers::RequireObject(json);                                         \
    Type read;                                                                \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CARDLANE_READ_FIELD, __VA_ARGS__))  \
    record = std::move(read);                                                 \
  }

// This expands to json["x"] = record.x and json["y"] = record.y for writing, and to two matching
// reads, so {"x": 3} gives x = 3 and leaves y at its default. A struct field that is not listed
// here is neither read nor written, so a new field has to be added to its record's list as well as
// to the struct. The declarations in the header let a record use the conversion of another one
// that is defined further down.
CARDLANE_RECORD(Tuple, x, y)
CARDLANE_RECORD(StatusEffectData::ReshapeAbilityData, incScale, incHp, incAttack, recoveryRate, transformType)
CARDLANE_RECORD(StatusEffectData, id, type, value, value2, value3, elapsed, tick, chance, maxStackCount, keepTime,
                reshapeAbility)
CARDLANE_RECORD(AoeData, type, targetCount, range, keepTime, value1, value2, shoveDist)
CARDLANE_RECORD(ProjectileData::Damage, min, max, nexus)
CARDLANE_RECORD(ProjectileData::Heal, amount)
CARDLANE_RECORD(ProjectileData, type, hitRange, maxHitCount, penetration, chance, statusEffects, damageData, healData,
                aoeData)
CARDLANE_RECORD(SkillActionData::DamageData, value)
CARDLANE_RECORD(SkillActionData::RandomDamageData, minDamage, maxDamage, nexus)
CARDLANE_RECORD(SkillActionData::HealData, amount, percent)
CARDLANE_RECORD(SkillActionData::SummonData, count, types, atkRatio, hpRatio, scaleRatio, useSkill, spawnAtCurrent)
CARDLANE_RECORD(SkillActionData::MoveData, dist, time, hitInterval, damageRange, damage, shoveDist,
                maxDamageTargetCount, selfDestructMinDamage, selfDestructMaxDamage, selfDestructRange,
                selfDestructShoveDist, selfDestructMaxTarget, statusEffect)
CARDLANE_RECORD(SkillActionData::InstantKillData, shield)
CARDLANE_RECORD(SkillActionData::SelfDestructData, range, minDamage, maxDamage, shoveDist, maxTarget)
CARDLANE_RECORD(SkillActionData, type, target, condition, conditionValue, value, chance, statusEffects, damage,
                randomDamage, heal, summon, move, instantKill, selfDestruct)
CARDLANE_RECORD(SkillData, id, animation, usage, target, targetSort, targetingFilter, targetCount, condition,
                conditionValue, projectiles, actions, aoes, cooldown, dist, asRange, startDelay, maxSummonCount)
CARDLANE_RECORD(HeroData, role, spawnLocation, spawnCount, attackStyle, moveDirection, attackSpeed, moveSpeed,
                attackDist, attackRange, attackHitCount, notMove, notBeTempted, ccImmune, attackMinDmgRate,
                attackMeleeDmgRate, attackRangeDmgRate, attackNexusDmgRate, attackAirDmgRate, attackGroundDmgRate,
                selfDestroyDelay, baseAttack, baseHp, defense, isAir, revivable, reviveMinHp, reviveMaxHp, scale,
                skills, incAttackPerLevel, incHpPerLevel)
CARDLANE_RECORD(SpellStackData, wave, stack, dist, damage, value, value2, value3)
CARDLANE_RECORD(SpellData, action, level, chance, stacks, coop, minTier, maxTier)
CARDLANE_RECORD(CardData, key, type, category, cost, tier, hidden, initLevel, unlockTier, targetingFilter, hero,
                spell)
CARDLANE_RECORD(CommonBalanceData, initialGold, initialCrystal, initialCoin, maxCoinCharge, coinChargePerHour,
                maxDeck, deckSize, startingCards, laneOffset, frontSpawnOffset, backSpawnOffset,
                matchingMinWaitingTime, tokenValidTime, tickPerSecond, syncIntervalTick, moveDelay, skillDelay,
                maxReplaceCard, cardReplaceAvailableTime, cardReplaceDelay, duplicateCardsAllowedCount, nexusHp,
                nexusAttackSpeed, nexusAttack, nexusAttackDist, maxSpawnableHero, maxCard, maxEnergy,
                spellCardCreateChance, maxDecAttackSpd, maxIncAttackSpd, maxDecAttack, maxIncAttack, maxDecDefense,
                maxIncDefense, maxFriendCount, maxNameLength, minNameLength, maxSelfIntroductionLength,
                maxChatLength, disconnectGraceTime, maxPreferredCards, preferredCardIncChance,
                cardToGoldExchangeRate, nameChangeCost, nameChangeBlockDays)
CARDLANE_RECORD(NexusActionData, time, shoveDist)
CARDLANE_RECORD(DualBalanceData, winRewardCoin, defeatRewardCoin, battleTime, feverTime, energyChargeTime,
                energyChargeAmount, energyChargeFeverTime, energyChargeFeverAmount, startEnergy, nexusActions)
CARDLANE_RECORD(CoopSpawnerData, type, level, hpRatio, atkRatio, scaleRatio, spawnDelay, maxSpawnCount)
CARDLANE_RECORD(CoopBossSpawnerData, midBossSpawners, bossSpawner)
CARDLANE_RECORD(CoopWaveData, redNexusHp, blueNexusHp, redNexusAttack, blueNexusAttack, normalSpawnCount,
                midBossSpawnCount, normalSpawners, bossSpawners)
CARDLANE_RECORD(CoopBalanceData, energyChargeTime, energyChargeAmount, startEnergy, dailyPlayCount, basicRewardCoin,
                basicRewardTrophy, waveClearScore, waveClearTimeBonusScore, waveClearCoinRewards,
                waveClearTrophyRewards, waves)
CARDLANE_RECORD(ShopProductData, category, id, icon, priceType, price, stock, bonus, expireTime, shippingByMail,
                resources, free)
CARDLANE_RECORD(SpecialShopProductData, type, amount, cost, stock)
CARDLANE_RECORD(SpecialShopProductGroupData, groupId, chance, max, products)
CARDLANE_RECORD(ShopBalanceData, products, specialShopSize, specialShopMaxRefreshCount, specialShopRefreshCost,
                specialProductGroups)
CARDLANE_RECORD(MissionData, category, id, eventId, type, count, rewards)
CARDLANE_RECORD(EventMissionData, id, startTime, endTime, avatar, bg, missions)
CARDLANE_RECORD(MissionBalanceData, dailyMissions, normalMissions, eventMissions)
CARDLANE_RECORD(SeasonRewardData, level, reqTrophy, freeReward, premiumReward)
CARDLANE_RECORD(SeasonEndRewardPerTierData, tier, rewards)
CARDLANE_RECORD(SeasonEndRewardPerRankData, asRank, condition, rewards)
CARDLANE_RECORD(SeasonData, season, maxTrophy, reqTrophyForLevelUp, rewards, endRewards, endRewardsPerRank)
CARDLANE_RECORD(SeasonBalanceData, startTime, intervalDays, datas)
CARDLANE_RECORD(AdBalanceData::AdUnit, platform, unitId)
CARDLANE_RECORD(AdBalanceData, coinChargeUnitIds, coopPlayChargeUnitIds, normalLootBoxUnitIds, premiumLootBoxUnitIds,
                specialShopUnitIds, adViewCountResetHour, dailyNormalLootBoxViewCount, dailyPremiumLootBoxViewCount,
                dailyCoinChargeViewCount, dailyCoinChargeAmount, dailyCoopPlayChargeViewCount,
                dailySpecialShopViewCount)
CARDLANE_RECORD(BotCardDeckData, cards)
CARDLANE_RECORD(BotData, thinkDelay, decks)
CARDLANE_RECORD(LootBoxHeroRewardData, chance, tier, min, max)
CARDLANE_RECORD(LootBoxData, category, priceType, price, heroes, goldMin, goldMax)
CARDLANE_RECORD(CardLevelUpData, exp, cost)
CARDLANE_RECORD(LeagueTierData, tier, promoteLp, demoteLp, minIncLp, maxIncLp, minDecLp, maxDecLp, minIncTrophy,
                maxIncTrophy, initLp, initTier)
CARDLANE_RECORD(EmoteData, type, basic)
CARDLANE_RECORD(BalanceData, version, common, dual, coop, shop, mission, season, ad, bots, cards, lootBoxes,
                t1CardLevels, t2CardLevels, t3CardLevels, t4CardLevels, leagueTiers, emotes)

// The editor asset's deck is a plain list of card types.
void to_json(nlohmann::json& json, const CustomCardDeckData& record) {
  // The outer braces become a JSON object, not an array, because each inner pair starts with a
  // string key.
  json = nlohmann::json{{"team", record.team}, {"cards", record.cards}};
}
// Written by hand because the card list goes through a SharedList<int> before it reaches the
// record. As in the generated readers, the record is assigned last, so a failed read does not
// leave it half filled.
void from_json(const nlohmann::json& json, CustomCardDeckData& record) {
  JsonMembers::RequireObject(json);
  CustomCardDeckData read;
  JsonMembers::Read(json, "team", read.team);
  SharedList<int> cards;
  JsonMembers::Read(json, "cards", cards);
  read.cards = cards.Items();
  record = std::move(read);
}

namespace BalanceDataJson {

// Works in three steps: text to JSON tree, tree to records, then the check for repeated card
// types. A document is returned only when all three succeed; the caller gets an exception
// otherwise.
BalanceData Parse(std::string_view text) {
  nlohmann::json document;
  try {
    document = JsonMembers::ParseText(text);
  } catch (const JsonReadError& error) {
    // The path is empty because text that cannot be parsed has no member to blame. Only ParseText
    // is inside the try block, so errors from the record readers below pass through with the path
    // they already carry.
    throw JsonReadError("", "the balance data is " + error.Reason());
  }
  BalanceData data;
  from_json(document, data);
  // The insert fails on the second card of a type, and the error names that later card by its
  // zero-based position: for the types 101, 102, 101 it is cards[2].type. Hidden cards count too.
  // BalanceDataManager indexes cards by type, so a repeated type would leave one of the two cards
  // out of reach of a lookup.
  std::unordered_set<int> types;
  for (std::size_t i = 0; i < data.cards.size(); ++i) {
    if (!types.insert(data.cards[i].type).second) {
      throw JsonReadError("cards[" + std::to_string(i) + "].type",
                          "the card type " + std::to_string(data.cards[i].type) + " is already taken");
    }
  }
  return data;
}

// The return converts implicitly through to_json for BalanceData, which writes fields at their
// default values too and so yields the complete set of member names.
nlohmann::json Write(const BalanceData& data) { return data; }

}  // namespace BalanceDataJson
