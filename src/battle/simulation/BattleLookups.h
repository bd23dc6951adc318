#pragma once

#include <vector>

#include "foundation/BattleTypes.h"
#include "foundation/balance/BalanceData.h"

// The balance lookups of a battle, on the document its context holds (the store's lookups read the
// app's one document; two clients in one process may run on two).
class BattleLookups {
 public:
  static int GetStartEnergy(const BalanceData& data, BattleType type);
  // Seconds; -1 for Coop, which has no time limit.
  static int GetBattleTime(const BalanceData& data, BattleType type);
  static int GetFeverTime(const BalanceData& data, BattleType type);
  static int GetEnergyChargeTime(const BalanceData& data, BattleType type, bool isFever);
  static int GetEnergyChargeAmount(const BalanceData& data, BattleType type, bool isFever);
  // Coop has none.
  static const SharedList<NexusActionData>& GetNexusActions(const BalanceData& data, BattleType type);
  // The spells a hand may draw, in document order: not hidden, of the battle's kind, offered at the
  // tier. A Coop battle offers its players (team Red) cooperative spells and the waves none.
  static std::vector<const CardData*> GetSpellCards(const BalanceData& data, BattleType type, int tier, TeamType team);
  // Throws std::out_of_range for a wave or tier the document cannot answer.
  static int GetNexusHp(const BalanceData& data, BattleType type, TeamType team, int tier, int wave);
  static int GetNexusAttack(const BalanceData& data, BattleType type, TeamType team, int wave);
  // The bot of a tier; tiers past the list use its last bot. Throws std::out_of_range without bots.
  static const BotData& GetBot(const BalanceData& data, int tier);
  // The highest level a card reaches: as many as its tier's level-up table or its per-level lists
  // describe, and at least its spell level.
  static int MaxLevel(const BalanceData& data, const CardData& card);
};
