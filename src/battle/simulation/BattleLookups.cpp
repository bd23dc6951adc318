/*
 * Picks, for each battle type, the part of the balance data that answers a question. Coop reads
 * its own section and, for nexus values, the row of the wave; the other types read the dual and
 * common sections, and Test differs from them only in its start energy. Nothing is cached or
 * copied for the card, bot and nexus action lookups: what they hand out leads into the caller's
 * data, so that data must outlive the result.
 */
#include "battle/simulation/BattleLookups.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Waves count from 1: with 30 rows, wave 1 is row 0 and wave 30 is row 29. The lower bound is
// needed for 0, which would pass the size test and then index row -1.
const CoopWaveData& Wave(const BalanceData& data, int wave) {
  const auto& waves = data.coop.waves;
  if (wave < 1 || static_cast<std::size_t>(wave) > waves.size()) {
    throw std::out_of_range("no cooperative wave " + std::to_string(wave) + " of " + std::to_string(waves.size()));
  }
  return waves[static_cast<std::size_t>(wave - 1)];
}

}  // namespace

int BattleLookups::GetStartEnergy(const BalanceData& data, BattleType type) {
  if (type == BattleType::Coop) return data.coop.startEnergy;
  return type == BattleType::Test ? data.common.maxEnergy : data.dual.startEnergy;
}

int BattleLookups::GetBattleTime(const BalanceData& data, BattleType type) {
  return type == BattleType::Coop ? -1 : data.dual.battleTime;
}

int BattleLookups::GetFeverTime(const BalanceData& data, BattleType type) {
  return type == BattleType::Coop ? -1 : data.dual.feverTime;
}

int BattleLookups::GetEnergyChargeTime(const BalanceData& data, BattleType type, bool isFever) {
  if (type == BattleType::Coop) return data.coop.energyChargeTime;
  return isFever ? data.dual.energyChargeFeverTime : data.dual.energyChargeTime;
}

int BattleLookups::GetEnergyChargeAmount(const BalanceData& data, BattleType type, bool isFever) {
  if (type == BattleType::Coop) return data.coop.energyChargeAmount;
  return isFever ? data.dual.energyChargeFeverAmount : data.dual.energyChargeAmount;
}

const SharedList<NexusActionData>& BattleLookups::GetNexusActions(const BalanceData& data, BattleType type) {
  // One empty list for the whole process, since the function returns a reference and an ordinary
  // local would be gone before the caller could read it.
  static const SharedList<NexusActionData> none;
  return type == BattleType::Coop ? none : data.dual.nexusActions;
}

std::vector<const CardData*> BattleLookups::GetSpellCards(const BalanceData& data, BattleType type, int tier,
                                                          TeamType team) {
  std::vector<const CardData*> spells;
  const bool coop = type == BattleType::Coop;
  if (coop && team != TeamType::Red) return spells;
  for (const CardData& card : data.cards) {
    if (card.hidden || card.category != CardCategory::Spell || card.spell.coop != coop) continue;
    // Only both bounds at 0 lift the tier limit. A single 0 is a plain bound: 0 to 3 offers the
    // card at tiers 0, 1, 2 and 3.
    const bool everyTier = card.spell.minTier == 0 && card.spell.maxTier == 0;
    if (everyTier || (card.spell.minTier <= tier && tier <= card.spell.maxTier)) spells.push_back(&card);
  }
  return spells;
}

int BattleLookups::GetNexusHp(const BalanceData& data, BattleType type, TeamType team, int tier, int wave) {
  if (type == BattleType::Coop) {
    const CoopWaveData& row = Wave(data, wave);
    return team == TeamType::Blue ? row.blueNexusHp : team == TeamType::Red ? row.redNexusHp : 0;
  }
  const auto& hp = data.common.nexusHp;
  if (tier < 0) throw std::out_of_range("no nexus hit points for the negative tier " + std::to_string(tier));
  if (hp.empty()) throw std::out_of_range("the balance data has no nexus hit points");
  // Tiers index from 0 and stay on the last entry once past it: with 5 entries, tiers 4 and 9 both
  // read entry 4.
  return static_cast<std::size_t>(tier) < hp.size() ? hp[static_cast<std::size_t>(tier)] : hp.back();
}

int BattleLookups::GetNexusAttack(const BalanceData& data, BattleType type, TeamType team, int wave) {
  if (type != BattleType::Coop) return data.common.nexusAttack;
  const CoopWaveData& row = Wave(data, wave);
  return team == TeamType::Blue ? row.blueNexusAttack : team == TeamType::Red ? row.redNexusAttack : 0;
}

const BotData& BattleLookups::GetBot(const BalanceData& data, int tier) {
  if (tier < 0) throw std::out_of_range("no bot for the negative tier " + std::to_string(tier));
  if (data.bots.empty()) throw std::out_of_range("the balance data has no bots");
  return static_cast<std::size_t>(tier) < data.bots.size() ? data.bots[static_cast<std::size_t>(tier)] : data.bots.back();
}

int BattleLookups::MaxLevel(const BalanceData& data, const CardData& card) {
  const SharedList<CardLevelUpData>* tables[] = {&data.t1CardLevels, &data.t2CardLevels, &data.t3CardLevels,
                                                 &data.t4CardLevels};
  // A level-up table has one row per step, hence the + 1, while the per-level lists have one entry
  // per level. With 9 table rows, lists of 12 entries and spell level 5, the result is max(10, 12,
  // 5) = 12. A tier outside 1 to 4 has no table and starts from 1.
  std::size_t levels = 1;
  if (card.tier >= 1 && card.tier <= 4) levels = std::max(levels, tables[card.tier - 1]->size() + 1);
  levels = std::max({levels, card.hero.incAttackPerLevel.size(), card.hero.incHpPerLevel.size()});
  return std::max(static_cast<int>(levels), card.spell.level);
}
