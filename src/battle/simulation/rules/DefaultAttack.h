#pragma once

#include "battle/simulation/components/AttackHitComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// A unit's default attack: when it is due, one hit per hit moment of the attack animation, each
// striking in the attack-hit stage of its tick, in melee directly and at range by a projectile.
class DefaultAttack final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // Starts an attack on the unit's target when one is due: schedules its hits, consumes a Rush, and
  // holds the unit for the attack interval (and from walking for the move delay).
  void ProcessUnitAttack(int tick, ecs::Entity entity);

  // A hit that strikes now, with both units as they stand.
  void ProcessHit(int tick, const AttackHitComponent& attackHitComp, const ParameterComponent& attackerParameter,
                  const ParameterComponent& primaryTargetParameter);
  void ProcessMeleeAttack(int tick, const AttackHitComponent& attackHitComp,
                          const ParameterComponent& attackerParameter,
                          const ParameterComponent& primaryTargetParameter);

  // The damage rate of a default attack on `targetParameter`. Draws the base rate whenever the
  // attacker has a minimum rate, even when a special rate wins.
  float GetDefaultAttackDmgRate(const ParameterComponent& attackerParameter,
                                const ParameterComponent& targetParameter, bool isRush, float rushNormalDamageRate,
                                float rushNexusDamageRate);

 private:
  void ScheduleMeleeDamage(int tick, const AttackHitComponent& attackHitComp,
                           const ParameterComponent& attackerParameter, const ParameterComponent& targetParameter);
};
