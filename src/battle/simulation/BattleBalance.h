#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "foundation/balance/BalanceData.h"

// The balance document a battle runs on: shared, immutable, handed to the battle context, so the
// simulation never reads a global store. Cards are found by type in constant time.
class BattleBalance {
 public:
  // Throws std::invalid_argument for a null document.
  explicit BattleBalance(std::shared_ptr<const BalanceData> data);

  const BalanceData& Data() const { return *_data; }
  const std::shared_ptr<const BalanceData>& Shared() const { return _data; }
  const CommonBalanceData& Common() const { return _data->common; }
  int TickPerSecond() const { return _data->common.tickPerSecond; }

  // The card of that type; null when the document has none (the first card wins a repeated type).
  const CardData* FindCard(int type) const;
  // CardData::Null when the document has no such card.
  const CardData& GetCard(int type) const;

 private:
  std::shared_ptr<const BalanceData> _data;
  std::unordered_map<int, std::size_t> _cards;  // type to index; only looked up, never walked
};
