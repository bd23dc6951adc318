/*
 * Passes a ranged default attack on to the system's projectile object unchanged; no state is kept
 * and nothing is checked here.
 */
#include "battle/simulation/stages/DefaultAttackProjectile.h"

#include "battle/simulation/BattleSystem.h"

void DefaultAttackProjectile::ProcessRangeAttack(const ParameterComponent& attackerParameter,
                                                 const ParameterComponent& primaryTargetParameter) {
  System().Projectiles().ProcessRangeAttack(attackerParameter, primaryTargetParameter);
}
