#include "battle/simulation/stages/DefaultAttackProjectile.h"

// Projectiles are still to come; until then a ranged attack keeps its timing and hits nothing.
void DefaultAttackProjectile::ProcessRangeAttack(const ParameterComponent&, const ParameterComponent&) {}
