/*
 * Looks up a spell's row by stack and wave, and hashes the record.
 */
#include "foundation/balance/SpellData.h"

const SpellStackData SpellStackData::Null{};

SpellStackData SpellData::GetStack(int stack, int wave) const {
  for (const SpellStackData& row : stacks) {
    // Stack 0 looks for rows numbered 1; with wave 0 or below, the first such row in list order
    // wins.
    if (row.stack == stack + 1 && (wave <= 0 || row.wave == wave)) return row;
  }
  return SpellStackData::Null;
}

int SpellData::GetHashCode() const {
  const std::uint32_t hash = RecordHash::All(action, level, chance, coop, minTier, maxTier);
  return static_cast<int>(RecordHash::Combine(hash, static_cast<std::uint32_t>(stacks.IdentityHash())));
}
