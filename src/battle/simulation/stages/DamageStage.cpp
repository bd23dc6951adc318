#include "battle/simulation/stages/DamageStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void DamageStage::Update(int) {}
