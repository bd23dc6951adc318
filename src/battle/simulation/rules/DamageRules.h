#pragma once

#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"

// The one damage formula, the evade and block chances, and what a damage item does to its target:
// shield, defence, hit points, revival, the reaction skills, death and kill.
class DamageRules final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // The damage an attack of `dmgRate` (0 or less: the bare attack) does to `target` before the
  // target's defence: the attack and defence modifiers within their bounds, then the attacker's
  // bonuses against a nexus or a hero. Reads only the two units' effects and the balance bounds.
  int CalcDamage(const ParameterComponent& attacker, const ParameterComponent& target, float dmgRate) const;

  // Percent chances held in the target's effects; each draws the battle generator only when its
  // chance is above 0 (and, for a block, the item is of its kind and the target no nexus).
  bool IsEvade(const DamageComponent& comp);
  bool IsBlockedMeleeAttack(DamageType damageType, const ParameterComponent& targetParameter);
  bool IsBlockedRangeAttack(DamageType damageType, const ParameterComponent& targetParameter);

  // Lands an item that was neither evaded nor blocked on `targetParameter` (updated and stored).
  // The damage taken; a shield takes the whole item and the hit points stay.
  int ApplyDamage(int tick, const DamageComponent& comp, ParameterComponent& targetParameter,
                  const ParameterComponent& attackerParameter);
  // A unit brought below 1 hit point that can revive comes back once.
  void ProcessRevive(ParameterComponent& targetParameter);

 private:
  bool IsBlocked(DamageType damageType, DamageType blockedType, StatusEffectType chanceType,
                 const ParameterComponent& targetParameter);
  bool Draw(float chance);
};
