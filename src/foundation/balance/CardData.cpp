/*
 * Defines the default-constructed Null card and a hash that folds in both hero and spell, whatever
 * the card's category.
 */
#include "foundation/balance/CardData.h"

const CardData CardData::Null{};

int CardData::GetHashCode() const {
  std::uint32_t hash = RecordHash::All(key, type, category, cost, tier, hidden, initLevel, unlockTier, targetingFilter);
  hash = RecordHash::Combine(hash, static_cast<std::uint32_t>(hero.GetHashCode()));
  return static_cast<int>(RecordHash::Combine(hash, static_cast<std::uint32_t>(spell.GetHashCode())));
}
