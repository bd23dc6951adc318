/*
 * Works out a hero's attack and hit points at a level, and hashes the record. Both getters go
 * through one lookup that adds a level's increase to the base. The hash folds in the plain fields
 * first, then the identity of the three lists, matching how the record compares them.
 */
#include "foundation/balance/HeroData.h"

#include <algorithm>

namespace {

int AtLevel(int base, const SharedList<int>& increase, int lv) {
  if (lv < 1 || increase.empty()) return base;
  const auto count = static_cast<int>(increase.size());
  // Entries are totals, not steps, so only one is added: base 100 with increases 5 and 9 gives 105
  // at level 1 and 109 from level 2 on.
  return base + increase[static_cast<std::size_t>(std::min(lv, count) - 1)];
}

}  // namespace

int HeroData::GetAttack(int lv) const { return AtLevel(baseAttack, incAttackPerLevel, lv); }

int HeroData::GetHp(int lv) const { return AtLevel(baseHp, incHpPerLevel, lv); }

int HeroData::GetHashCode() const {
  std::uint32_t hash = RecordHash::All(role, spawnLocation, spawnCount, attackStyle, moveDirection, attackSpeed,
                                       moveSpeed, attackDist, attackRange, attackHitCount, notMove, notBeTempted,
                                       ccImmune, attackMinDmgRate, attackMeleeDmgRate, attackRangeDmgRate,
                                       attackNexusDmgRate, attackAirDmgRate, attackGroundDmgRate, selfDestroyDelay,
                                       baseAttack, baseHp, defense, isAir, revivable, reviveMinHp, reviveMaxHp, scale);
  // These hashes come from list addresses, so the result holds only within one process.
  for (const auto* list : {&incAttackPerLevel, &incHpPerLevel}) {
    hash = RecordHash::Combine(hash, static_cast<std::uint32_t>(list->IdentityHash()));
  }
  return static_cast<int>(RecordHash::Combine(hash, static_cast<std::uint32_t>(skills.IdentityHash())));
}
