#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "foundation/balance/BalanceData.h"
#include "foundation/balance/CustomCardDeckData.h"
#include "foundation/balance/JsonMembers.h"

// The document's text form: members by field name, enumerations as their integer values, missing
// members at their defaults, unknown members ignored.
namespace BalanceDataJson {

// Parses a whole document. Throws JsonReadError naming the member at fault, for text that is not
// JSON, a member of the wrong kind, or cards that repeat a type (the card index holds one per type).
BalanceData Parse(std::string_view text);

// Every field of every record present: what the strict check compares a document with.
nlohmann::json Write(const BalanceData& data);

}  // namespace BalanceDataJson

#define CARDLANE_BALANCE_JSON(Type)                          \
  void to_json(nlohmann::json& json, const Type& record); \
  void from_json(const nlohmann::json& json, Type& record);

CARDLANE_BALANCE_JSON(Tuple)
CARDLANE_BALANCE_JSON(StatusEffectData::ReshapeAbilityData)
CARDLANE_BALANCE_JSON(StatusEffectData)
CARDLANE_BALANCE_JSON(AoeData)
CARDLANE_BALANCE_JSON(ProjectileData::Damage)
CARDLANE_BALANCE_JSON(ProjectileData::Heal)
CARDLANE_BALANCE_JSON(ProjectileData)
CARDLANE_BALANCE_JSON(SkillActionData::DamageData)
CARDLANE_BALANCE_JSON(SkillActionData::RandomDamageData)
CARDLANE_BALANCE_JSON(SkillActionData::HealData)
CARDLANE_BALANCE_JSON(SkillActionData::SummonData)
CARDLANE_BALANCE_JSON(SkillActionData::MoveData)
CARDLANE_BALANCE_JSON(SkillActionData::InstantKillData)
CARDLANE_BALANCE_JSON(SkillActionData::SelfDestructData)
CARDLANE_BALANCE_JSON(SkillActionData)
CARDLANE_BALANCE_JSON(SkillData)
CARDLANE_BALANCE_JSON(HeroData)
CARDLANE_BALANCE_JSON(SpellStackData)
CARDLANE_BALANCE_JSON(SpellData)
CARDLANE_BALANCE_JSON(CardData)
CARDLANE_BALANCE_JSON(CommonBalanceData)
CARDLANE_BALANCE_JSON(NexusActionData)
CARDLANE_BALANCE_JSON(DualBalanceData)
CARDLANE_BALANCE_JSON(CoopSpawnerData)
CARDLANE_BALANCE_JSON(CoopBossSpawnerData)
CARDLANE_BALANCE_JSON(CoopWaveData)
CARDLANE_BALANCE_JSON(CoopBalanceData)
CARDLANE_BALANCE_JSON(ShopProductData)
CARDLANE_BALANCE_JSON(SpecialShopProductData)
CARDLANE_BALANCE_JSON(SpecialShopProductGroupData)
CARDLANE_BALANCE_JSON(ShopBalanceData)
CARDLANE_BALANCE_JSON(MissionData)
CARDLANE_BALANCE_JSON(EventMissionData)
CARDLANE_BALANCE_JSON(MissionBalanceData)
CARDLANE_BALANCE_JSON(SeasonRewardData)
CARDLANE_BALANCE_JSON(SeasonEndRewardPerTierData)
CARDLANE_BALANCE_JSON(SeasonEndRewardPerRankData)
CARDLANE_BALANCE_JSON(SeasonData)
CARDLANE_BALANCE_JSON(SeasonBalanceData)
CARDLANE_BALANCE_JSON(AdBalanceData::AdUnit)
CARDLANE_BALANCE_JSON(AdBalanceData)
CARDLANE_BALANCE_JSON(BotCardDeckData)
CARDLANE_BALANCE_JSON(BotData)
CARDLANE_BALANCE_JSON(LootBoxHeroRewardData)
CARDLANE_BALANCE_JSON(LootBoxData)
CARDLANE_BALANCE_JSON(CardLevelUpData)
CARDLANE_BALANCE_JSON(LeagueTierData)
CARDLANE_BALANCE_JSON(EmoteData)
CARDLANE_BALANCE_JSON(CustomCardDeckData)
CARDLANE_BALANCE_JSON(BalanceData)

#undef CARDLANE_BALANCE_JSON
