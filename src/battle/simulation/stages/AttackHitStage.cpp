#include "battle/simulation/stages/AttackHitStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void AttackHitStage::Update(int) {}
