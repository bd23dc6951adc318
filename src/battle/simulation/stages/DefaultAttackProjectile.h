#pragma once

#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"

// The shot of a ranged default attack: a projectile from the attacker at its primary target, whose
// arrival makes the damage.
class DefaultAttackProjectile final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void ProcessRangeAttack(const ParameterComponent& attackerParameter,
                          const ParameterComponent& primaryTargetParameter);
};
