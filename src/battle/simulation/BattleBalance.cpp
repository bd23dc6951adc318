/*
 * Indexes the cards of a shared balance document by type once, at construction, so later lookups
 * need no scan.
 */
#include "battle/simulation/BattleBalance.h"

#include <stdexcept>

BattleBalance::BattleBalance(std::shared_ptr<const BalanceData> data) : _data(std::move(data)) {
  if (!_data) throw std::invalid_argument("a battle needs balance data");
  for (std::size_t i = 0; i < _data->cards.size(); ++i) {
    // emplace leaves an existing key alone, which is what makes the first card win.
    _cards.emplace(_data->cards[i].type, i);
  }
}

const CardData* BattleBalance::FindCard(int type) const {
  const auto found = _cards.find(type);
  return found == _cards.end() ? nullptr : &_data->cards[found->second];
}

const CardData& BattleBalance::GetCard(int type) const {
  const CardData* card = FindCard(type);
  return card ? *card : CardData::Null;
}
